#include "db/Connection.h"

#include "db/DbError.h"

#include <QSqlError>

Connection::Connection(QString name, SqlTrace* trace) : name_(std::move(name)), trace_(trace) {
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
}

Connection::~Connection() {
    close();
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(name_, false);
}

bool Connection::isOpen() const {
    return database().isOpen();
}

bool Connection::open(const ConnectionSettings& settings, QString* error) {
    QSqlDatabase db = database();
    db.setHostName(settings.host);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setConnectOptions(QStringLiteral("CLIENT_COMPRESS=1"));
    if (trace_) // never the password
        trace_->record(QStringLiteral("Connect"), QStringLiteral("CONNECT TO \"%1\" AS USER \"%2\" ON %3:%4")
                                                      .arg(settings.database, settings.user, settings.host)
                                                      .arg(settings.port));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        if (trace_)
            trace_->record(QStringLiteral("Error"), db.lastError().text());
        return false;
    }
    QSqlQuery mode = run(QStringLiteral("select @@session.sql_mode"), {}, true);
    if (mode.next())
        backslashEscapes_ = !mode.value(0).toString().contains(QStringLiteral("NO_BACKSLASH_ESCAPES"));
    // The bill overview groups every bill of the years in a temporary
    // table; kept in memory it opens in half the time.
    run(QStringLiteral("set session tmp_table_size = 67108864, max_heap_table_size = 67108864"), {}, true);
    return true;
}

void Connection::close() {
    QSqlDatabase db = database();
    if (db.isOpen()) {
        db.close();
        if (trace_)
            trace_->record(QStringLiteral("Disconnect"),
                           QStringLiteral("DISCONNECT FROM \"%1\"").arg(db.databaseName()));
    }
}

QSqlQuery Connection::run(const QString& sql, const QVariantList& values, bool forwardOnly) {
    if (trace_) {
        QString text = sql;
        if (!values.isEmpty()) {
            QStringList shown;
            for (const QVariant& v : values)
                shown.append(v.isNull() ? QStringLiteral("NULL") : v.toString());
            text += QStringLiteral(" [") + shown.join(QStringLiteral(", ")) + u']';
        }
        trace_->record(QStringLiteral("Execute"), text);
    }
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    bool ok;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        for (const QVariant& v : values)
            query.addBindValue(v);
        ok = ok && query.exec();
    }
    if (!ok) {
        const QString message = query.lastError().text();
        if (trace_)
            trace_->record(QStringLiteral("Error"), message);
        throw DbError(message + QStringLiteral("\n") + sql);
    }
    return query;
}

void Connection::exec(const QString& sql) {
    run(sql, {}, true);
}

void Connection::exec(const QString& sql, const QVariantList& values) {
    run(sql, values, true);
}

QSqlQuery Connection::select(const QString& sql, const QVariantList& values, bool forwardOnly) {
    return run(sql, values, forwardOnly);
}

QString Connection::quote(const QString& value) const {
    QString out;
    out.reserve(value.size() + 2);
    out.append(u'"');
    for (QChar c : value) {
        if (c == u'"')
            out.append(QStringLiteral("\"\"")); // doubling works whatever the server's mode
        else if (c == u'\\' && backslashEscapes_)
            out.append(QStringLiteral("\\\\"));
        else if (c == QChar(0) && backslashEscapes_)
            out.append(QStringLiteral("\\0"));
        else
            out.append(c);
    }
    out.append(u'"');
    return out;
}
