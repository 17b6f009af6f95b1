/*
 * Builds and maintains a working copy of re_zkasy rows: created from a room's open charges or a
 * saved bill, then given the puvodni flag and the prac_id key, edited row by row through that key,
 * and finally copied back into re_zkasy. Every table name passes checkedTableName, and values are
 * bound, except in roomStatement, where the connection quotes the room. Column names built into
 * statements are backtick-quoted.
 */
#include "db/WorkTable.h"

#include "db/BillNumber.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identifier.h"

#include <QSqlRecord>

namespace worktable {

namespace {

QString quotedColumn(const QString& column) {
    // Backticks inside the name are doubled, so a column named a`b becomes `a``b`.
    return u'`' + QString(column).replace(u'`', QStringLiteral("``")) + u'`';
}

// Closes the subselect the callers open and keeps only rows with no bill number, null or empty;
// the leading line break makes the statement two lines.
const QString kRoomTail = QStringLiteral("\r\nand ((cislouctu is null) or (length(cislouctu) = 0)))");

} // namespace

void drop(Connection& db, const QString& table) {
    db.exec(QStringLiteral("drop table if exists ") + checkedTableName(table));
}

QString roomStatement(const Connection& db, const QString& table, const QString& room) {
    return QStringLiteral("create table ") + checkedTableName(table) +
           QStringLiteral(" (select * From re_zkasy where pokoj = ") + db.quote(room) + kRoomTail;
}

void createForRoom(Connection& db, const QString& table, const QString& room) {
    db.exec(QStringLiteral("create table ") + checkedTableName(table) +
                QStringLiteral(" (select * From re_zkasy where pokoj = ?") + kRoomTail,
            {room});
}

void createForBill(Connection& db, const QString& table, const QString& billNumber,
                   const QString& guestNumber) {
    const QVariant number = billnumber::asText(billNumber); // checked before anything runs
    db.exec(QStringLiteral("create table ") + checkedTableName(table) +
                QStringLiteral(" (select * from re_zkasy where cislouctu = ? and cisloz = ?)"),
            {number, guestNumber});
}

void addOriginalFlag(Connection& db, const QString& table) {
    const QString& name = checkedTableName(table);
    // The flag comes first, then the key; adding an auto_increment primary key to a table that
    // already holds rows numbers those rows, so each copied charge gets its own key.
    db.exec(QStringLiteral("alter table ") + name + QStringLiteral(" add puvodni char(1)"));
    db.exec(QStringLiteral("alter table ") + name + QStringLiteral(" add ") + QLatin1String(kRowKey) +
            QStringLiteral(" int not null auto_increment primary key"));
}

void markAll(Connection& db, const QString& table, const QString& puvodni) {
    db.exec(QStringLiteral("update ") + checkedTableName(table) + QStringLiteral(" set puvodni = ?"),
            {puvodni});
}

QStringList chargeColumns(Connection& db) {
    // The first column of show columns is the field name, listed in the table's order.
    QSqlQuery q = db.select(QStringLiteral("show columns from re_zkasy"));
    QStringList columns;
    while (q.next())
        columns.append(q.value(0).toString());
    // A re_zkasy with no columns would give an insert with an empty column list, so it is an error
    // instead.
    if (columns.isEmpty())
        throw DbError(QStringLiteral("Tabulka re_zkasy nemá žádné sloupce."));
    return columns;
}

void copyRowsToCharges(Connection& db, const QString& table) {
    const QString& name = checkedTableName(table);
    QStringList quoted;
    QStringList selected;
    for (const QString& c : chargeColumns(db)) {
        quoted.append(quotedColumn(c));
        // A row added while editing carries the copied column's default 0;
        // NULL lets the server give it a key in every mode (with
        // NO_AUTO_VALUE_ON_ZERO a 0 would be stored as it is).
        selected.append(c.compare(QStringLiteral("ident"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("nullif(") + quotedColumn(c) + QStringLiteral(", 0)")
                            : quotedColumn(c));
    }
    // The column list comes from re_zkasy, not from the working table, so puvodni and prac_id are
    // never copied.
    db.exec(QStringLiteral("insert into re_zkasy (") + quoted.join(u',') + QStringLiteral(") select ") +
            selected.join(u',') + QStringLiteral(" from ") + name);
}

Rows readRows(Connection& db, const QString& table) {
    // Ordering by the row key gives the rows in the order they were copied or added.
    QSqlQuery q = db.select(QStringLiteral("select * from ") + checkedTableName(table) +
                                QStringLiteral(" order by ") + QLatin1String(kRowKey),
                            {}, true);
    Rows result;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        result.fields.append(record.fieldName(i));
    while (q.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.append(q.value(i));
        result.rows.push_back(std::move(row));
    }
    return result;
}

QVariantMap chargeValues(const Rows& rows, const QVariantList& row) {
    QVariantMap values;
    // Stops at the shorter of the two lists, so a short row yields only the columns it has.
    for (qsizetype i = 0; i < rows.fields.size() && i < row.size(); ++i) {
        // Names are lowered so they match the keys textLengths gives and the lower-case names of
        // our own columns.
        const QString name = rows.fields[i].toLower();
        if (name != QStringLiteral("puvodni") && name != QLatin1String(kRowKey))
            values.insert(name, row[i]);
    }
    return values;
}

std::optional<QVariantList> readRow(Connection& db, const QString& table, qint64 key) {
    QSqlQuery q = db.select(QStringLiteral("select * from ") + checkedTableName(table) +
                                QStringLiteral(" where ") + QLatin1String(kRowKey) + QStringLiteral(" = ?"),
                            {key}, true);
    if (!q.next())
        return std::nullopt;
    QVariantList row;
    for (int i = 0; i < q.record().count(); ++i)
        row.append(q.value(i));
    return row;
}

void updateRow(Connection& db, const QString& table, qint64 key, const QVariantMap& values) {
    // With nothing to set, no statement runs; an empty set list would not be valid SQL.
    if (values.isEmpty())
        return;
    QStringList sets;
    QVariantList bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets.append(quotedColumn(it.key()) + QStringLiteral(" = ?"));
        bound.append(it.value());
    }
    // The key is bound last, after the column values, to match the final placeholder in the where
    // clause.
    bound.append(key);
    db.exec(QStringLiteral("update ") + checkedTableName(table) + QStringLiteral(" set ") +
                sets.join(QStringLiteral(", ")) + QStringLiteral(" where ") + QLatin1String(kRowKey) +
                QStringLiteral(" = ?"),
            bound);
}

void deleteRow(Connection& db, const QString& table, qint64 key) {
    db.exec(QStringLiteral("delete from ") + checkedTableName(table) + QStringLiteral(" where ") +
                QLatin1String(kRowKey) + QStringLiteral(" = ?"),
            {key});
}

qint64 insertRow(Connection& db, const QString& table, const QVariantMap& values) {
    QStringList columns;
    QStringList marks;
    QVariantList bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns.append(quotedColumn(it.key()));
        marks.append(QStringLiteral("?"));
        bound.append(it.value());
    }
    // Run through select so the query's lastInsertId can be read back as the new row's key.
    QSqlQuery q = db.select(QStringLiteral("insert into ") + checkedTableName(table) + QStringLiteral(" (") +
                                columns.join(u',') + QStringLiteral(") values (") + marks.join(u',') + u')',
                            bound, true);
    const QVariant id = q.lastInsertId();
    if (!id.isValid())
        throw DbError(QStringLiteral("Nový řádek pracovní tabulky nemá klíč."));
    return id.toLongLong();
}

QList<qint64> idents(Connection& db, const QString& table) {
    QSqlQuery q = db.select(QStringLiteral("select ident from ") + checkedTableName(table) +
                                QStringLiteral(" where ident is not null order by ") + QLatin1String(kRowKey),
                            {}, true);
    QList<qint64> result;
    while (q.next())
        result.append(q.value(0).toLongLong());
    return result;
}

std::optional<double> total(Connection& db, const QString& table) {
    QSqlQuery q =
        db.select(QStringLiteral("select sum(celkem) as ccel From ") + checkedTableName(table), {}, true);
    // sum over no rows is NULL, which gives nothing rather than 0.
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toDouble();
}

QMap<QString, int> textLengths(Connection& db, const QString& table) {
    QSqlQuery q = db.select(QStringLiteral("select column_name, character_maximum_length from "
                                           "information_schema.columns where table_schema = database() and "
                                           "table_name = ? and character_maximum_length is not null"),
                            {checkedTableName(table)}, true);
    QMap<QString, int> lengths;
    while (q.next())
        lengths.insert(q.value(0).toString().toLower(),
                       int(qMin<qint64>(q.value(1).toLongLong(), 0x7fffffff)));
    return lengths;
}

} // namespace worktable
