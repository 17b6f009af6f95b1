#pragma once
// The program's one connection to the database server. Every statement goes
// through here, so each is traced, and failures arrive as DbError.
#include "db/SqlTrace.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

struct ConnectionSettings {
    QString host = QStringLiteral("localhost");
    QString user = QStringLiteral("root");
    QString password;
    int port = 3306;
    QString database = QStringLiteral("hotel");
};

class Connection {
public:
    // name: the Qt connection name; trace may be null (no trace).
    Connection(QString name, SqlTrace* trace);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects with compression on. On failure returns false and the
    // driver's reason in *error.
    bool open(const ConnectionSettings& settings, QString* error);
    void close();
    bool isOpen() const;
    const QString& name() const { return name_; }
    QSqlDatabase database() const;

    // Runs a statement that returns no rows.
    void exec(const QString& sql);
    // Runs a statement with values bound to its "?" markers.
    void exec(const QString& sql, const QVariantList& values);
    // Runs a query and returns it positioned before its first row. A
    // forward-only query streams its rows instead of holding them all.
    QSqlQuery select(const QString& sql, const QVariantList& values = {}, bool forwardOnly = false);

    // A text value as a double-quoted SQL string literal, safely escaped.
    QString quote(const QString& value) const;

private:
    QSqlQuery run(const QString& sql, const QVariantList& values, bool forwardOnly);

    QString name_;
    SqlTrace* trace_;
    bool backslashEscapes_ = true;
};
