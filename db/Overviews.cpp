/*
 * Builds the SQL text of the main window's bill and open-charge overviews over re_zkasy, and reads
 * each result into Rows through fetch, which every reader here uses. The bill lists share one
 * column set and one base condition, joined line by line with CRLF, and differ in grouping and
 * order. billsStatement and the by-number lists sort the whole history; billGroupsStatement leaves
 * the groups unsorted, and billGroupsOf narrows them to a number range and a list.
 * newestBillsFrom, lastChargeId and billsStoredAfter supply the bounds for such narrowed reads,
 * and missingOptionalIndexes checks the server's indexes by their columns.
 */
#include "db/Overviews.h"

#include "core/Formats.h"
#include "db/Connection.h"

#include <QMap>
#include <QSqlRecord>
#include <algorithm>

namespace overviews {

namespace {

// Gives one row per bill group with eight fields: the amount is the group's sum of celkem, iico is
// "F" when any charge of the group has a non-empty ico, and uzfa is "F" when any has a non-zero
// poradovec; otherwise both flags are empty.
const QString kBillColumns =
    QStringLiteral("select pokoj, cislouctu, sum(celkem) as celkem, datumuctu, cfakt, "
                   "if(sum(if(ico<>\"\",1,0)) <> 0,\"F\",\"\") as iico, "
                   "if(sum(if(poradovec<>0,1,0))<>0,\"F\",\"\") as uzfa, cisloz from re_zkasy");
const QString kBillCondition = QStringLiteral("where cislouctu is not null and cislouctu <> \"\"");
// Casting the stored text to unsigned groups and sorts by the number's value, so bill "9" comes
// before "10", which text order would reverse.
const QString kBillGrouping = QStringLiteral("group by pokoj, cisloz,cast(cislouctu as unsigned),datumuctu");
const QString kByNumber = QStringLiteral("order by cast(cislouctu as unsigned)");
const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

// Uses the same grouping as kBillGrouping, written across a line break, but orders by bill date
// first and by number within each day.
QString billsStatement() {
    return kBillColumns + u' ' + kBillCondition + QStringLiteral(" group by pokoj, ") + kLineBreak +
           QStringLiteral(
               "cisloz,cast(cislouctu as unsigned),datumuctu order by datumuctu,cast(cislouctu as unsigned)");
}

// Covers charges not yet on a bill (number NULL or empty), one row per room with their sum, their
// count and the same iico flag the bill rows carry.
QString openChargesStatement() {
    return QStringLiteral("select pokoj, sum(celkem) as korun, count(pokoj) as polozek, "
                          "if(sum(if(ico<>\"\",1,0)) <> 0,\"F\",\"\") as iico from re_zkasy "
                          "where cislouctu is null or cislouctu = \"\" group by pokoj");
}

QString allBillsByNumberStatement() {
    return QStringList{kBillColumns, kBillCondition, kBillGrouping, kByNumber}.join(kLineBreak);
}

QString billsOfDayStatement(const QDate& day) {
    // The day goes into the text as a quoted literal made by formats::sqlDate, not as a bound
    // value.
    const QString dayLine = QStringLiteral("and datumuctu = \"") + formats::sqlDate(day) + u'"';
    return QStringList{kBillColumns, kBillCondition, dayLine, kBillGrouping, kByNumber}.join(kLineBreak);
}

// Field names are read from the result's record before the rows, and each row holds every column
// in that order, so rows[i][j] belongs to fields[j].
Rows fetch(Connection& db, const QString& statement, const QVariantList& values) {
    QSqlQuery q = db.select(statement, values, true);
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

const QString kOverviewIndex = QStringLiteral("re_zkasy_prehled");
const QString kBillDateIndex = QStringLiteral("re_zkasy_datumuctu");

// An empty condition leaves only the base condition; a non-empty one must begin with "and", as
// billGroupsOf's does. "order by null" asks the server not to sort the groups.
QString billGroupsStatement(const QString& condition) {
    QStringList lines{kBillColumns, kBillCondition};
    if (!condition.isEmpty())
        lines << condition;
    lines << QStringLiteral("group by cislouctu, pokoj, cisloz, datumuctu order by null");
    return lines.join(kLineBreak);
}

Rows allBillGroups(Connection& db) {
    return fetch(db, billGroupsStatement(), {});
}

// The range and the list are joined with "or". From "26062005" and numbers {"25001001"} give "and
// (cislouctu >= ? or cislouctu in (?))" with the values in that order, and the comparison is on
// the stored text.
Rows billGroupsOf(Connection& db, const QString& from, const QStringList& numbers) {
    QStringList conditions;
    QVariantList values;
    if (!from.isEmpty()) {
        conditions << QStringLiteral("cislouctu >= ?");
        values << from;
    }
    if (!numbers.isEmpty()) {
        QStringList marks;
        for (const QString& n : numbers) {
            marks << QStringLiteral("?");
            values << n;
        }
        conditions << QStringLiteral("cislouctu in (") + marks.join(u',') + u')';
    }
    // When neither is given, "1 = 0" keeps the parenthesis valid SQL and returns no rows instead
    // of the whole history.
    if (conditions.isEmpty())
        conditions << QStringLiteral("1 = 0");
    return fetch(
        db, billGroupsStatement(QStringLiteral("and (") + conditions.join(QStringLiteral(" or ")) + u')'),
        values);
}

// Counts charge rows, not bills: sorted from the highest stored number, it skips `charges` rows
// and returns the next row's number, so charges 1000 gives the 1001st row's number. A negative
// count acts as 0, and `> ""` leaves out NULL and empty numbers.
QString newestBillsFrom(Connection& db, int charges) {
    QSqlQuery q = db.select(QStringLiteral("select cislouctu from re_zkasy where cislouctu > \"\" "
                                           "order by cislouctu desc limit 1 offset ") +
                                QString::number(std::max(0, charges)),
                            {}, true);
    return q.next() ? q.value(0).toString() : QString();
}

qint64 lastChargeId(Connection& db) {
    QSqlQuery q = db.select(QStringLiteral("select max(ident) from re_zkasy"), {}, true);
    // max() over an empty table is NULL, which reads as 0.
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Returns each number once, however many of its rows lie after the id; rows without a number are
// left out.
QStringList billsStoredAfter(Connection& db, qint64 chargeId) {
    QSqlQuery q = db.select(
        QStringLiteral("select distinct cislouctu from re_zkasy where ident > ? and cislouctu <> \"\""),
        {chargeId}, true);
    QStringList numbers;
    while (q.next())
        numbers << q.value(0).toString();
    return numbers;
}

// Any name other than kOverviewIndex gets the date index's note.
QString optionalIndexHint(const QString& name) {
    if (name == kOverviewIndex)
        return QStringLiteral(
            "create index re_zkasy_prehled on re_zkasy (cislouctu, pokoj, cisloz, datumuctu, "
            "celkem, ico, poradovec, cfakt) -- chybí: celá historie přehledu účtů by se četla "
            "z indexu bez dočasné tabulky (db/optional-indexes.sql)");
    return QStringLiteral("create index re_zkasy_datumuctu on re_zkasy (datumuctu) -- chybí: seznam účtů za "
                          "období a výběr podle data by četly jen své dny (db/optional-indexes.sql)");
}

// An index counts by its columns, whatever the suite named it.
QStringList missingOptionalIndexes(Connection& db) {
    // Ordering by seq_in_index keeps each index's columns in key order; they are lowercased for
    // the comparisons below.
    QSqlQuery q =
        db.select(QStringLiteral("select index_name, column_name from information_schema.statistics "
                                 "where table_schema = database() and table_name = 're_zkasy' "
                                 "order by index_name, seq_in_index"),
                  {}, true);
    QMap<QString, QStringList> indexes;
    while (q.next())
        indexes[q.value(0).toString()] << q.value(1).toString().toLower();
    const QStringList grouping{QStringLiteral("cislouctu"), QStringLiteral("pokoj"), QStringLiteral("cisloz"),
                               QStringLiteral("datumuctu")};
    const QStringList summed{QStringLiteral("celkem"), QStringLiteral("cfakt"), QStringLiteral("ico"),
                             QStringLiteral("poradovec")};
    bool covering = false, byDate = false;
    // byDate means any index led by datumuctu. covering means an index whose first four columns
    // are exactly the grouping columns, in that order, and that holds all four summed columns:
    // (cislouctu, pokoj, cisloz, datumuctu, celkem, ico, poradovec, cfakt) counts, (pokoj,
    // cislouctu, …) does not. A shorter list never equals the four, and value(0) of an empty list
    // is empty.
    for (const QStringList& columns : std::as_const(indexes)) {
        byDate = byDate || columns.value(0) == QStringLiteral("datumuctu");
        if (columns.mid(0, 4) == grouping &&
            std::all_of(summed.begin(), summed.end(), [&](const QString& c) { return columns.contains(c); }))
            covering = true;
    }
    QStringList missing;
    if (!covering)
        missing << kOverviewIndex;
    if (!byDate)
        missing << kBillDateIndex;
    return missing;
}

} // namespace overviews
