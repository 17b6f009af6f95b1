#pragma once
// The two overview lists of the main window: bills issued before (msvyuc)
// and rooms with open charges (msnevyuc), and the statements that narrow
// the bill list to a day or list all bills by number.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Connection;

namespace overviews {

QString billsStatement();
QString openChargesStatement();
// All bills, numerically by bill number.
QString allBillsByNumberStatement();
// The bills of one day, numerically by bill number.
QString billsOfDayStatement(const QDate& day);

struct Rows {
    QStringList fields;
    std::vector<QVariantList> rows;
};
// Runs a statement and reads its rows, one pass through the result.
Rows fetch(Connection& db, const QString& statement, const QVariantList& values = {});

// The overviews by name, as the main window opens them.
Rows bills(Connection& db);
Rows openRooms(Connection& db);
Rows allBillsByNumber(Connection& db);
Rows billsOfDay(Connection& db, const QDate& day);

// Parts of the bill overview, read without sorting the years. The rows are
// those of billsStatement() (its eight fields) in no particular order; the
// window keeps them in the overview's order itself. Grouped by the number as
// stored, so that an index on (cislouctu, pokoj, cisloz, datumuctu) delivers
// the groups in its own order without a temporary table.
QString billGroupsStatement(const QString& condition = {});
// The whole history.
Rows allBillGroups(Connection& db);
// The bills whose number (as stored) is `from` or sorts after it (a range
// on the bill-number index; none when `from` is empty), and the bills of
// the given numbers.
Rows billGroupsOf(Connection& db, const QString& from, const QStringList& numbers = {});
// The bill number below which lie all but the newest `charges` charges of
// saved bills, "" when there are not that many (then the history is small
// enough to be read whole).
QString newestBillsFrom(Connection& db, int charges);

// Changes of other workstations: the largest row id of the charges, and the
// bill numbers of the rows stored after the given id (a re-saved or new bill
// stores its rows anew).
qint64 lastChargeId(Connection& db);
QStringList billsStoredAfter(Connection& db, qint64 chargeId);

// Indexes that the suite's tables lack and that make the overview's whole
// history and the list of a period cheaper (db/optional-indexes.sql): the
// names of those missing on this server.
extern const QString kOverviewIndex;
extern const QString kBillDateIndex;
QStringList missingOptionalIndexes(Connection& db);
// The trace's note on a missing optional index: its statement and what it
// would make cheaper.
QString optionalIndexHint(const QString& name);

} // namespace overviews
