/*
 * Runs the bill printout's statements: it orders a working table's rows for the report, reads the
 * bill's cash-journal row (types UB and KE), and records or clears a foreign-currency payment on
 * that row and on the bill's charges. The journal row is matched by the number as an integer
 * (cidok), the charges by the number as text (cislouctu). setPrintOrder fills idxpor, and
 * reportRows then sorts by it.
 */
#include "db/Printouts.h"

#include "db/BillNumber.h"
#include "db/Connection.h"
#include "db/Identifier.h"

#include <QSqlRecord>

namespace printouts {

// reportRows sorts by idxpor first, so these letters put U rows before M, S, R and P rows, in that
// order.
void setPrintOrder(Connection& db, const QString& table) {
    db.exec(QStringLiteral("update ") + checkedTableName(table) +
            QStringLiteral(
                " set idxpor = case typ when \"U\" then \"A\" when \"M\" then \"B\" when \"S\" then \"C\" "
                "when \"R\" then \"D\" when \"P\" then \"E\" else idxpor end"));
}

QList<QVariantMap> reportRows(Connection& db, const QString& table) {
    QSqlQuery q = db.select(QStringLiteral("select * from ") + checkedTableName(table) +
                                QStringLiteral(" order by idxpor, datum, cas"),
                            {}, true);
    return rowMaps(q);
}

// Only the first matching row counts; the document is the second selected column.
std::optional<QString> journalDocument(Connection& db, const QString& billNumber) {
    QSqlQuery q = db.select(
        QStringLiteral(
            "select poradovec, pokdoklad from pokladna where cidok = ? and typ in (\"UB\", \"KE\")"),
        {billnumber::asInteger(billNumber)}, true);
    if (!q.next())
        return std::nullopt;
    return q.value(1).toString();
}

std::optional<ReceiptCodes> receiptCodes(Connection& db, const QString& billNumber) {
    // The table is dropped first because creating _tuct again on the same connection fails while
    // it still exists.
    db.exec(QStringLiteral("drop temporary table if exists _tuct"));
    db.exec(QStringLiteral(
                "create temporary table _tuct select fik, pkp, bkp, kasa_prov_rez, poradovec, pokdoklad, "
                "rada2 from pokladna where cidok = ? and typ in (\"UB\", \"KE\")"),
            {billnumber::asInteger(billNumber)});
    QSqlQuery q = db.select(QStringLiteral("select * from _tuct"), {}, true);
    if (!q.next())
        return std::nullopt;
    // kasa_prov_rez becomes till.
    return ReceiptCodes{q.value(QStringLiteral("fik")).toString(), q.value(QStringLiteral("pkp")).toString(),
                        q.value(QStringLiteral("bkp")).toString(),
                        q.value(QStringLiteral("kasa_prov_rez")).toString(),
                        q.value(QStringLiteral("pokdoklad")).toString()};
}

QString currencyColumn(int index) {
    static const char* const columns[] = {"dolar", "libra", "frank", "euro"};
    // For example, 3 gives "euro"; anything outside 0..3 gives an empty string.
    return index >= 0 && index < 4 ? QLatin1String(columns[index]) : QString();
}

void clearForeignPayment(Connection& db, const QString& billNumber) {
    db.exec(
        QStringLiteral("update pokladna set dolar = 0.0,\r\nlibra = 0.0,\r\nfrank = 0.0,\r\neuro = 0.0,\r\n"
                       "kc = castka\r\nwhere cidok = ? and typ in (\"UB\", \"KE\")"),
        {billnumber::asInteger(billNumber)});
    db.exec(
        QStringLiteral("update re_zkasy set dolar = 0.0,\r\nlibra = 0.0,\r\nfrank = 0.0,\r\neuro = 0.0\r\n"
                       "where cislouctu = ?"),
        {billnumber::asText(billNumber)});
}

void recordForeignPayment(Connection& db, const QString& billNumber, int currency, double amount) {
    const QString column = currencyColumn(currency);
    // The other currency columns keep their values here; clearForeignPayment is what sets all four
    // to 0.
    db.exec(QStringLiteral("update pokladna set ") + column +
                QStringLiteral(" = ?,\r\nkc = 0\r\nwhere cidok = ? and typ in (\"UB\", \"KE\")"),
            {amount, billnumber::asInteger(billNumber)});
    db.exec(QStringLiteral("update re_zkasy set ") + column + QStringLiteral(" = ?\r\nwhere cislouctu = ?"),
            {amount, billnumber::asText(billNumber)});
}

} // namespace printouts
