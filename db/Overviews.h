#pragma once
// The two overview lists of the main window: bills issued before (msvyuc)
// and rooms with open charges (msnevyuc).
#include <QString>

class Connection;
class QSqlQueryModel;

namespace overviews {

QString billsStatement();
QString openChargesStatement();

// Runs the statement into the model; returns the index of the last row
// (-1 for an empty list), where the list is positioned after opening.
int open(Connection& db, QSqlQueryModel& model, const QString& statement);

} // namespace overviews
