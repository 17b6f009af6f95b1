/*
 * Reads the charges of the bills dated within a period for the bill list, either all of them or
 * only the cash or card ones.
 */
#include "db/Lists.h"

#include "db/Connection.h"

#include <QSqlRecord>

namespace lists {

QList<QVariantMap> billsOfPeriod(Connection& db, const QDate& from, const QDate& to, Payment payment) {
    // cislouctu is cast to a number, so "00123" and 123 sort as the same bill.
    QString sql = QStringLiteral(
        "select datumuctu, celkem_0, cast(cislouctu as unsigned) as cuctu, celkem, (celkem_23 - dan_23) as "
        "z_23, "
        "dan_23,\r\n(celkem_5 - dan_5) as z_5, dan_5, kdo, dolar, frank, euro, libra from re_zkasy\r\n"
        "where datumuctu >= ?\r\nand datumuctu <= ?\r\n");
    // With Payment::All no karta condition is added.
    if (payment == Payment::Cash)
        sql += QStringLiteral("and karta = \"N\"\r\n");
    else if (payment == Payment::Card)
        sql += QStringLiteral("and karta = \"A\"\r\n");
    sql += QStringLiteral("order by datumuctu, cuctu, cisloz");
    QSqlQuery q = db.select(sql, {from, to}, true);
    return rowMaps(q);
}

} // namespace lists
