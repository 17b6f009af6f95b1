#pragma once
// The SQL trace: every event on the connection is appended to a text file as
// one line, and the last hundred are kept in memory.
#include <QString>
#include <QStringList>

class SqlTrace {
public:
    static constexpr int kKeptInMemory = 100;

    explicit SqlTrace(QString filePath);

    void record(const QString& category, const QString& text);
    const QStringList& recent() const { return recent_; }
    const QString& filePath() const { return filePath_; }

private:
    QString filePath_;
    QStringList recent_;
};
