#include "db/ServerInfo.h"

#include "db/Connection.h"

#include <QSqlRecord>

namespace {

// The server names its columns Variable_name, Value, User ...; they are
// looked up without regard to letter case.
QString column(const QSqlQuery& q, const QString& name) {
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return q.value(i).toString();
    return QString();
}

// The value of the row whose Variable_name is the given one; the first
// row's value when there is no such row.
QString variable(Connection& db, const QString& statement, const QString& name) {
    QSqlQuery q = db.select(statement);
    QString first;
    bool haveFirst = false;
    while (q.next()) {
        if (!haveFirst) {
            first = column(q, QStringLiteral("value"));
            haveFirst = true;
        }
        if (column(q, QStringLiteral("variable_name")).compare(name, Qt::CaseInsensitive) == 0)
            return column(q, QStringLiteral("value"));
    }
    return first;
}

} // namespace

ServerInfo readServerInfo(Connection& db) {
    ServerInfo info;
    QSqlQuery version = db.select(QStringLiteral("select @@global.version as vers"));
    if (version.next())
        info.version = column(version, QStringLiteral("vers"));
    info.dataDir = variable(db, QStringLiteral("show variables"), QStringLiteral("datadir"));
    info.threadsConnected = variable(db, QStringLiteral("show status"), QStringLiteral("Threads_connected"));
    QSqlQuery processes = db.select(QStringLiteral("show processlist"));
    while (processes.next())
        info.processes.append(
            {column(processes, QStringLiteral("user")), column(processes, QStringLiteral("host"))});
    QSqlQuery tables = db.select(QStringLiteral("show table status"));
    while (tables.next())
        info.tables.append({column(tables, QStringLiteral("name")), column(tables, QStringLiteral("rows")),
                            column(tables, QStringLiteral("comment"))});
    return info;
}
