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
Rows fetch(Connection& db, const QString& statement);

// The overviews by name, as the main window opens them.
Rows bills(Connection& db);
Rows openRooms(Connection& db);
Rows allBillsByNumber(Connection& db);
Rows billsOfDay(Connection& db, const QDate& day);

} // namespace overviews
