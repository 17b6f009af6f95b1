#pragma once
// Corrections of the working table from the main window: adding and
// deleting a charge, and the accommodation amount worked out when the TYP
// column is left. Every change goes straight into the working table through
// the data set msprac.
#include <QDate>
#include <QString>
#include <optional>

class WorkTableModel;
class Workstation;

namespace workspace {

// The stay strip of the main window as the clerk left it.
struct StayStrip {
    QString fromText; // the date boxes' texts ("  .  .    " when empty)
    QString toText;
    QString price;    // the price per night as typed
};

// The price per night typed in the strip; InputError when it is no number.
double pricePerNight(const QString& text);

// A new charge after the current row (none: an empty table), copying its
// room, bill number, module and advance, marked "N"; the guest number goes
// in as a number (0 when the current row has none). Returns the new row's key.
qint64 addCharge(Workstation& ws, WorkTableModel& msprac, int currentRow);

enum class TypLeft { NotAType, Priced, Unchanged };
// Leaving the TYP column of a row: a type other than the five is reported;
// an accommodation row with the amount 0 gets the price per night times the
// nights of the strip (in either order of the dates) and the text
// "Ubytování".
TypLeft leaveTypColumn(WorkTableModel& msprac, int row, const StayStrip& strip);

} // namespace workspace
