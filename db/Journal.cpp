/*
 * Holds the statements a bill's save runs against re_zkasy, pokladna and the working table. The
 * locking reads keep their rows until the caller's transaction ends. The deletes repeat each row's
 * expected state in their conditions, so a row changed since loading stays. insertJournalRow and
 * journalRowStored together tell, after a lost answer, whether the journal row was committed.
 */
#include "db/Journal.h"

#include "core/Formats.h"
#include "db/BillNumber.h"
#include "db/Connection.h"
#include "db/Identifier.h"
#include "db/WorkTable.h"

#include <QStringList>

namespace journal {

namespace {

// One marker per value; for example 3 gives ?,?,?.
QString marks(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(u',');
}

// An invalid date becomes a null of date type, so the column gets NULL.
QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

bool numberFree(Connection& db, qint64 number) {
    QSqlQuery q =
        db.select(QStringLiteral("select count(*) from pokladna where cidok = ? for update"), {number}, true);
    // True only when the count is 0; a missing answer row also gives false.
    return q.next() && q.value(0).toInt() == 0;
}

bool billInvoiced(Connection& db, const QString& billNumber) {
    QSqlQuery q =
        db.select(QStringLiteral("select count(*) from re_zkasy where cislouctu = ? and poradovec <> 0 "
                                 "lock in share mode"),
                  {billnumber::asText(billNumber)}, true);
    // Any row of the bill with a non-zero poradovec counts.
    return q.next() && q.value(0).toInt() > 0;
}

QList<QVariantMap> lockedCharges(Connection& db, const QList<qint64>& idents) {
    // With no idents there is no query, since an empty in list is not valid SQL.
    if (idents.isEmpty())
        return {};
    QVariantList values;
    for (qint64 id : idents)
        values << id;
    QSqlQuery q = db.select(QStringLiteral("select * from re_zkasy where ident in (") + marks(idents.size()) +
                                QStringLiteral(") for update"),
                            values, true);
    return rowMaps(q);
}

QList<qint64> lockedBillIdents(Connection& db, const QString& billNumber) {
    QSqlQuery q = db.select(QStringLiteral("select ident from re_zkasy where cislouctu = ? for update"),
                            {billnumber::asText(billNumber)}, true);
    QList<qint64> idents;
    while (q.next())
        idents.append(q.value(0).toLongLong());
    return idents;
}

void stampWorkTable(Connection& db, const QString& table, const Stamp& s) {
    // With no where clause, every row of the working table is stamped. Missing from and to dates
    // become NULL, the card flag becomes A or N, and rada2 is reset to 0.
    db.exec(QStringLiteral("update ") + checkedTableName(table) +
                QStringLiteral(
                    " set cislouctu = ?,\r\ncisloz = ?,\r\ndatumuctu = ?,\r\nodda = ?,\r\ndoda = ?,\r\n"
                    "rada2 = 0,\r\nkarta = ?,\r\npokoj = ?,\r\nzapokoj = ?"),
            {billnumber::asText(s.billNumber), s.guestNumber, s.billDate, dateOrNull(s.from),
             dateOrNull(s.to), s.card ? QStringLiteral("A") : QStringLiteral("N"), s.room, s.pricePerNight});
}

void fillChargeDates(Connection& db, const QString& table, const QDate& today) {
    // Today at midnight goes only into rows whose datum is still NULL.
    db.exec(QStringLiteral("update ") + checkedTableName(table) +
                QStringLiteral(" set datum = ?\r\nwhere datum is null"),
            {QDateTime(today, QTime(0, 0))});
}

qint64 deleteLoadedRows(Connection& db, const QString& room, const QList<qint64>& idents,
                        const std::optional<QString>& billNumber) {
    if (idents.isEmpty())
        return 0;
    // The values follow the markers: the room, then each ident, then the bill number when one is
    // given.
    QVariantList values{room};
    for (qint64 id : idents)
        values << id;
    QString sql = QStringLiteral("delete From re_zkasy where pokoj = ? and ident in (") +
                  marks(idents.size()) + QStringLiteral(")\r\n");
    if (billNumber) {
        sql += QStringLiteral("and (cislouctu = ?)");
        values << billnumber::asText(*billNumber);
    } else {
        // Without a bill only rows that are still open match, so a row billed since loading is
        // kept and not counted.
        sql += QStringLiteral("and ((cislouctu is null) or length(cislouctu) = 0)");
    }
    return db.execCount(sql, values);
}

QString lastModule(Connection& db, const QString& table) {
    // Reads the row with the highest worktable::kRowKey; an empty table gives a null string.
    QSqlQuery q = db.select(QStringLiteral("select modul from ") + checkedTableName(table) +
                                QStringLiteral(" order by ") + QLatin1String(worktable::kRowKey) +
                                QStringLiteral(" desc limit 1"),
                            {}, true);
    return q.next() ? q.value(0).toString() : QString();
}

double amountToPay(Connection& db, const QString& table) {
    // zaloha is subtracted from the sum of celkem, and a NULL result reads as 0.
    QSqlQuery q = db.select(
        QStringLiteral("select sum(celkem) - zaloha as sumau from ") + checkedTableName(table), {}, true);
    return q.next() ? q.value(0).toDouble() : 0;
}

void markSaved(Connection& db, const QString& table) {
    worktable::markAll(db, table, QStringLiteral("A"));
}

void deleteJournalRow(Connection& db, const QString& billNumber) {
    // Both types are deleted because the bill's row is either a hotel UB row or a camp KE row. The
    // bill number is compared as an integer.
    db.exec(QStringLiteral("delete from pokladna where typ in (\"UB\", \"KE\") and cidok = ?"),
            {billnumber::asInteger(billNumber)});
}

qint64 insertJournalRow(Connection& db, const Row& r) {
    const QString document = QString::number(r.documentNumber);
    // The insert runs through select so the query object can report lastInsertId. For example,
    // hotel bill 123 paid by card gives typ UB, text "Ubytování účet: 123" and platba KARTOU. Both
    // kc and castka get the amount, and pokdoklad gets P followed by the document number.
    QSqlQuery q = db.select(
        QStringLiteral("insert pokladna\r\n(typ, text, pohyb, datum,\r\n"
                       "kc, castka, zkratka, platba, poradovec, cidok, pokdoklad, rada2, eet)\r\nvalues\r\n"
                       "(?, ?, \"P\", ?,\r\n?, ?, \"\", ?, ?,\r\n?, ?, 0, \"N\")"),
        {r.hotel ? QStringLiteral("UB") : QStringLiteral("KE"),
         (r.hotel ? QStringLiteral("Ubytování účet: ") : QStringLiteral("Kemp účet: ")) + r.billNumber,
         formats::sqlDateTime(r.savedAt), r.amount, r.amount,
         r.card ? QStringLiteral("KARTOU") : QStringLiteral("HOTOVĚ"), billnumber::asInteger(r.billNumber),
         r.documentNumber, QStringLiteral("P") + document},
        true);
    return q.lastInsertId().toLongLong();
}

bool journalRowStored(Connection& db, qint64 id, qint64 documentNumber) {
    // Exactly one row must match both the id and the cidok.
    QSqlQuery q = db.select(QStringLiteral("select count(*) from pokladna where id = ? and cidok = ?"),
                            {id, documentNumber}, true);
    return q.next() && q.value(0).toInt() == 1;
}

QString moduleOfRoom(Connection& db, const QString& room) {
    // Rows with an empty modul are passed over, and the highest ident counts as the latest.
    QSqlQuery q = db.select(QStringLiteral("select modul from re_zkasy where pokoj = ? and modul <> \"\" "
                                           "order by ident desc limit 1"),
                            {room}, true);
    return q.next() ? q.value(0).toString() : QString();
}

int openChargesOf(Connection& db, const QString& room) {
    QSqlQuery q = db.select(QStringLiteral("select count(*) from re_zkasy where pokoj = ? and "
                                           "(cislouctu is null or cislouctu = \"\")"),
                            {room}, true);
    return q.next() ? q.value(0).toInt() : 0;
}

void deleteOpenCharges(Connection& db, const QString& room, const QList<qint64>& idents) {
    if (idents.isEmpty())
        return;
    QVariantList values{room};
    for (qint64 id : idents)
        values << id;
    // Repeats the open condition (cislouctu NULL or empty), so a row among the idents that got a
    // bill number since is not deleted.
    db.exec(QStringLiteral("delete from re_zkasy where pokoj = ? and (cislouctu is null or cislouctu = \"\") "
                           "and ident in (") +
                marks(idents.size()) + u')',
            values);
}

} // namespace journal
