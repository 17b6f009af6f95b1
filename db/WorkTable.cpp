#include "db/WorkTable.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identifier.h"

namespace worktable {

void drop(Connection& db, const QString& table) {
    db.exec(QStringLiteral("drop table if exists ") + checkedTableName(table));
}

QString roomStatement(const Connection& db, const QString& table, const QString& room) {
    return QStringLiteral("create table ") + checkedTableName(table) +
           QStringLiteral(" (select * From re_zkasy where pokoj = ") + db.quote(room) +
           QStringLiteral("\r\nand ((cislouctu is null) or (length(cislouctu) = 0)))");
}

QString billStatement(const Connection& db, const QString& table, const QString& billNumber,
                      const QString& guestNumber) {
    return QStringLiteral("create table ") + checkedTableName(table) +
           QStringLiteral(" (select * from re_zkasy where cislouctu = ") + db.quote(billNumber) +
           QStringLiteral(" and cisloz = ") + db.quote(guestNumber) + u')';
}

void addOriginalFlag(Connection& db, const QString& table) {
    const QString& name = checkedTableName(table);
    db.exec(QStringLiteral("alter table ") + name + QStringLiteral(" add puvodni char(1)"));
    db.exec(QStringLiteral("alter table ") + name + QStringLiteral(" add ") + QLatin1String(kRowKey) +
            QStringLiteral(" int not null auto_increment primary key"));
}

QStringList chargeColumns(Connection& db) {
    QSqlQuery q = db.select(QStringLiteral("show columns from re_zkasy"));
    QStringList columns;
    while (q.next())
        columns.append(q.value(0).toString());
    if (columns.isEmpty())
        throw DbError(QStringLiteral("Tabulka re_zkasy nemá žádné sloupce."));
    return columns;
}

void copyRowsToCharges(Connection& db, const QString& table) {
    const QString& name = checkedTableName(table);
    QStringList quoted;
    for (const QString& c : chargeColumns(db))
        quoted.append(u'`' + QString(c).replace(u'`', QStringLiteral("``")) + u'`');
    const QString list = quoted.join(u',');
    db.exec(QStringLiteral("insert into re_zkasy (") + list + QStringLiteral(") select ") + list +
            QStringLiteral(" from ") + name);
}

} // namespace worktable
