#include "db/Overviews.h"

#include "db/Connection.h"
#include "core/Formats.h"

#include <QSqlRecord>

namespace overviews {

namespace {

const QString kBillColumns =
    QStringLiteral("select pokoj, cislouctu, sum(celkem) as celkem, datumuctu, cfakt, "
                   "if(sum(if(ico<>\"\",1,0)) <> 0,\"F\",\"\") as iico, "
                   "if(sum(if(poradovec<>0,1,0))<>0,\"F\",\"\") as uzfa, cisloz from re_zkasy");
const QString kBillCondition = QStringLiteral("where cislouctu is not null and cislouctu <> \"\"");
const QString kBillGrouping = QStringLiteral("group by pokoj, cisloz,cast(cislouctu as unsigned),datumuctu");
const QString kByNumber = QStringLiteral("order by cast(cislouctu as unsigned)");
const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

QString billsStatement() {
    return kBillColumns + u' ' + kBillCondition + QStringLiteral(" group by pokoj, ") + kLineBreak +
           QStringLiteral(
               "cisloz,cast(cislouctu as unsigned),datumuctu order by datumuctu,cast(cislouctu as unsigned)");
}

QString openChargesStatement() {
    return QStringLiteral("select pokoj, sum(celkem) as korun, count(pokoj) as polozek, "
                          "if(sum(if(ico<>\"\",1,0)) <> 0,\"F\",\"\") as iico from re_zkasy "
                          "where cislouctu is null or cislouctu = \"\" group by pokoj");
}

QString allBillsByNumberStatement() {
    return QStringList{kBillColumns, kBillCondition, kBillGrouping, kByNumber}.join(kLineBreak);
}

QString billsOfDayStatement(const QDate& day) {
    const QString dayLine = QStringLiteral("and datumuctu = \"") + formats::sqlDate(day) + u'"';
    return QStringList{kBillColumns, kBillCondition, dayLine, kBillGrouping, kByNumber}.join(kLineBreak);
}

Rows fetch(Connection& db, const QString& statement) {
    QSqlQuery q = db.select(statement, {}, true);
    Rows result;
    const QSqlRecord record = q.record();
    const int columns = record.count();
    for (int i = 0; i < columns; ++i)
        result.fields.append(record.fieldName(i));
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(q.value(i));
        result.rows.push_back(std::move(row));
    }
    return result;
}

Rows bills(Connection& db) {
    return fetch(db, billsStatement());
}

Rows openRooms(Connection& db) {
    return fetch(db, openChargesStatement());
}

Rows allBillsByNumber(Connection& db) {
    return fetch(db, allBillsByNumberStatement());
}

Rows billsOfDay(Connection& db, const QDate& day) {
    return fetch(db, billsOfDayStatement(day));
}

} // namespace overviews
