#include "db/Connection.h"

#include "db/DbError.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <atomic>

namespace {

// Client errors that mean the server is no longer on the other end.
bool isConnectionLost(int code) {
    return code == 2006 || code == 2013 || code == 2055 || code == 4031;
}

ConnectFailure failureOf(int code) {
    switch (code) {
    case 2002: // no socket
    case 2003: // nothing listens on the port
    case 2005: // unknown host
    case 2013: // connected, but the server did not answer the greeting
        return ConnectFailure::Unreachable;
    case 1045:
        return ConnectFailure::Login;
    case 1049:
        return ConnectFailure::NoDatabase;
    case 1044:
    case 1142:
        return ConnectFailure::NoRights;
    default:
        return ConnectFailure::Other;
    }
}

// A statement that only reads may run again after a reconnection whatever
// became of its first attempt.
bool onlyReads(const QString& sql) {
    static const QRegularExpression read(QStringLiteral("^\\s*(select|show)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return read.match(sql).hasMatch() && !sql.contains(QStringLiteral("get_lock"), Qt::CaseInsensitive);
}

bool isDdl(const QString& sql) {
    static const QRegularExpression ddl(QStringLiteral("^\\s*(create|alter|drop|rename|truncate)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch() &&
           !sql.contains(QRegularExpression(QStringLiteral("^\\s*(create|drop)\\s+temporary\\b"),
                                            QRegularExpression::CaseInsensitiveOption));
}

} // namespace

QList<QVariantMap> rowMaps(QSqlQuery& q) {
    QList<QVariantMap> rows;
    const QSqlRecord r = q.record();
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i).toLower(), q.value(i));
        rows.append(row);
    }
    return rows;
}

Connection::Connection(QString name, SqlTrace* trace) : name_(std::move(name)), trace_(trace) {
    // Qt keeps connections by name for the whole process; a second
    // workstation in one process (a benchmark, a test) gets a name of its own.
    static std::atomic<int> instances{0};
    if (QSqlDatabase::contains(name_))
        name_ += QStringLiteral("#%1").arg(++instances);
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
}

Connection::~Connection() {
    close();
    QSqlDatabase::removeDatabase(name_);
}

bool Connection::isOpen() const {
    return QSqlDatabase::database(name_, false).isOpen();
}

void Connection::trace(const QString& category, const QString& text) {
    if (trace_)
        trace_->record(category, text);
}

bool Connection::open(const ConnectionSettings& settings, QString* error, ConnectFailure* failure) {
    settings_ = settings;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    db.setHostName(settings.host);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setConnectOptions(QStringLiteral("CLIENT_COMPRESS=1;MYSQL_OPT_CONNECT_TIMEOUT=%1;"
                                        "MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2")
                             .arg(settings.connectTimeoutSeconds)
                             .arg(settings.readTimeoutSeconds));
    // never the password
    trace(QStringLiteral("Connect"), QStringLiteral("CONNECT TO \"%1\" AS USER \"%2\" ON %3:%4")
                                         .arg(settings.database, settings.user, settings.host)
                                         .arg(settings.port));
    if (failure)
        *failure = ConnectFailure::None;
    if (!db.open()) {
        const QSqlError e = db.lastError();
        if (error)
            *error = e.text();
        if (failure)
            *failure = failureOf(e.nativeErrorCode().toInt());
        trace(QStringLiteral("Error"), e.text());
        return false;
    }
    try {
        prepareSession();
        opened_ = true;
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        if (failure)
            *failure = ConnectFailure::Other;
        db.close();
        return false;
    }
    return true;
}

// The program writes string literals in double quotes and sums with
// "select *" and a grouping: the session must not read double quotes as
// names nor insist on full grouping, whatever the server's default.
void Connection::prepareSession() {
    QSqlQuery mode = run(QStringLiteral("select @@session.sql_mode"), {}, true);
    QStringList modes;
    if (mode.next())
        modes = mode.value(0).toString().split(u',', Qt::SkipEmptyParts);
    backslashEscapes_ = !modes.contains(QStringLiteral("NO_BACKSLASH_ESCAPES"));
    const qsizetype before = modes.size();
    modes.removeAll(QStringLiteral("ANSI_QUOTES"));
    modes.removeAll(QStringLiteral("ONLY_FULL_GROUP_BY"));
    modes.removeAll(QStringLiteral("ANSI")); // ANSI implies both
    if (modes.size() != before)
        run(QStringLiteral("set session sql_mode = ?"), {modes.join(u',')}, true);
    // The bill overview groups every bill of the years in a temporary
    // table; kept in memory it opens in half the time.
    run(QStringLiteral("set session tmp_table_size = 67108864, max_heap_table_size = 67108864"), {}, true);
}

void Connection::close() {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen()) {
        db.close();
        trace(QStringLiteral("Disconnect"), QStringLiteral("DISCONNECT FROM \"%1\"").arg(db.databaseName()));
    }
    inTransaction_ = false;
}

bool Connection::reconnect() {
    trace(QStringLiteral("Reconnect"), QStringLiteral("the server went away; connecting again"));
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    db.close();
    inTransaction_ = false;
    QString error;
    reconnecting_ = true;
    bool ok = open(settings_, &error);
    try {
        if (ok && reconnectHook_)
            reconnectHook_();
    } catch (const DbError&) {
        ok = false;
    }
    reconnecting_ = false;
    return ok;
}

QSqlQuery Connection::attempt(const QString& sql, const QVariantList& values, bool forwardOnly,
                              QString* error, int* code) {
    const Fault fault = faultHook_ ? faultHook_(sql) : Fault{};
    if (fault.kind == Fault::Delay)
        QThread::msleep(fault.delayMs);
    auto breakConnection = [&](int lost) {
        QSqlDatabase::database(name_, false).close();
        *error = QStringLiteral("Lost connection to server (injected)");
        *code = lost;
    };
    if (fault.kind == Fault::DropBefore) {
        breakConnection(2006); // as a client sees a connection that died while idle
        return QSqlQuery(QSqlDatabase::database(name_, false));
    }
    QSqlQuery query(QSqlDatabase::database(name_, false));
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
        const QSqlError e = query.lastError();
        *error = e.text();
        *code = e.nativeErrorCode().toInt();
        if (!isOpen()) {
            *error = QStringLiteral("Spojení s databázovým serverem není otevřeno.");
            *code = 2006;
        }
    } else if (fault.kind == Fault::LoseAnswer) {
        breakConnection(2013); // during the query: it may or may not have run
    }
    return query;
}

qint64 Connection::sessionId() {
    if (!isOpen())
        return 0;
    QSqlQuery q = run(QStringLiteral("select connection_id()"), {}, true);
    return q.next() ? q.value(0).toLongLong() : 0;
}

QSqlQuery Connection::run(const QString& sql, const QVariantList& values, bool forwardOnly) {
    {
        QString text = sql;
        if (!values.isEmpty()) {
            QStringList shown;
            for (const QVariant& v : values)
                shown.append(v.isNull() ? QStringLiteral("NULL") : v.toString());
            text += QStringLiteral(" [") + shown.join(QStringLiteral(", ")) + u']';
        }
        trace(QStringLiteral("Execute"), text);
    }
    // DDL would commit the open transaction behind its back: in every build.
    if (inTransaction_ && isDdl(sql))
        throw DbError(QStringLiteral("DDL inside a transaction would commit it half done"), sql);
    QString error;
    int code = 0;
    QSqlQuery query = attempt(sql, values, forwardOnly, &error, &code);
    if (error.isEmpty())
        return query;
    trace(QStringLiteral("Error"), error);
    if (!isConnectionLost(code) || inTransaction_ || !opened_ || reconnecting_)
        throw DbError(error, sql, isConnectionLost(code), code);
    // The server restarted or the network dropped: connect once more and,
    // when the statement surely did not run or only reads, run it again.
    if (!reconnect())
        throw DbError(error, sql, true);
    if (code != 2006 && !onlyReads(sql))
        throw DbError(error + QStringLiteral("\nSpojení bylo obnoveno; opakujte prosím poslední akci."), sql,
                      true);
    error.clear();
    query = attempt(sql, values, forwardOnly, &error, &code);
    if (!error.isEmpty()) {
        trace(QStringLiteral("Error"), error);
        throw DbError(error, sql, isConnectionLost(code));
    }
    return query;
}

void Connection::exec(const QString& sql) {
    run(sql, {}, true);
}

void Connection::exec(const QString& sql, const QVariantList& values) {
    run(sql, values, true);
}

qint64 Connection::execCount(const QString& sql, const QVariantList& values) {
    return run(sql, values, true).numRowsAffected();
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
