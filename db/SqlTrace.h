#pragma once
// The SQL trace: every event on the connection is appended to a text file as
// one line, and the last hundred are kept in memory. The file is kept to a
// bounded size: past the limit it becomes monitor.old and a new one starts.
#include <QString>
#include <QStringList>
#include <functional>

class Clock;

class SqlTrace {
public:
    static constexpr int kKeptInMemory = 100;
    static constexpr qint64 kDefaultLimit = 10 * 1024 * 1024;

    explicit SqlTrace(QString filePath, qint64 sizeLimit = kDefaultLimit);

    void record(const QString& category, const QString& text);
    const QStringList& recent() const { return recent_; }
    const QString& filePath() const { return filePath_; }
    // The file the trace rotates into: the same name with ".old".
    QString oldFilePath() const;

    // Called once, the first time the file cannot be written; the program
    // runs on without it.
    void setWriteFailedHook(std::function<void(const QString& path)> hook) { failedHook_ = std::move(hook); }
    bool writeFailed() const { return failed_; }
    // Where the time of each line comes from; the system's time without one.
    void setClock(const Clock* clock) { clock_ = clock; }

private:
    void rotateWhenFull();

    QString filePath_;
    qint64 sizeLimit_;
    QStringList recent_;
    std::function<void(const QString&)> failedHook_;
    bool failed_ = false;
    const Clock* clock_ = nullptr;
};
