#pragma once
// Corrections of the working table from the main window: adding and
// deleting a charge, and the accommodation amount worked out when the TYP
// column is left. Every change goes straight into the working table through
// the data set msprac.
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

class WorkTableModel;
class Workstation;

namespace workspace {

// The stay strip of the main window as the clerk left it.
struct StayStrip {
    QString fromText; // the date boxes' texts ("  .  .    " when empty)
    QString toText;
    QString price; // the price per night as typed
};

// The price per night typed in the strip; InputError when it is no number.
double pricePerNight(const QString& text);

// One of the five charge types ("R", "S", "M", "P", "U").
bool isChargeType(const QString& typ);

// What a new charge of the bill being edited starts with: room, guest
// number (0 when the bill has none), bill number, module and advance of
// the bill as it was opened, whichever row is current, and puvodni "N".
QVariantMap newChargeDefaults(Workstation& ws);

// Adds a charge to the working table: the defaults above overlaid with the
// given columns (lower-case names). It needs a type of the five and a text,
// and every text must fit its column and Windows-1250; otherwise InputError
// with a Czech sentence, and nothing is inserted. Returns the new row's key.
qint64 insertCharge(Workstation& ws, const QVariantMap& values);

// The first reason the given values cannot go into the row, as the clerk's
// sentence: no type or text, a type other than the five, a text that does
// not fit. Empty when there is none.
QString chargeProblem(Workstation& ws, const QVariantMap& values);

enum class TypLeft { NotAType, Priced, Unchanged };
// Leaving the TYP column of a row: a type other than the five is reported;
// an accommodation row with the amount 0 gets the price per night times the
// nights of the strip (in either order of the dates) and the text
// "Ubytování".
TypLeft leaveTypColumn(WorkTableModel& msprac, int row, const StayStrip& strip);

} // namespace workspace
