#pragma once
// Opening a room or a saved bill: its charges become the workstation's
// working table, and the stay period, price per night and total come back
// for the window.
#include <QDate>
#include <QString>
#include <optional>

class Workstation;

namespace workspace {

// The stay strip of the main window as the accommodation charge gives it.
struct StayFields {
    std::optional<QDate> from; // empty: the first-day editor is cleared
    QDate to;
    // Price per night in general number format; nothing: the box keeps its text.
    std::optional<QString> pricePerNight;
};

struct OpenedBill {
    StayFields stay;
    QString total; // "#####0.00 Kč"
};

// Copies the room's open charges into a fresh working table (whatever it
// held before is dropped), records the create statement in konv.sql and
// reads the stay fields (today is the last day when there is no
// accommodation charge).
OpenedBill openRoom(Workstation& ws, const QString& room, const QDate& today);

// Copies the rows of a saved bill (its number and guest number, the guest
// number as text, "" for none) into a fresh working table marked "A". The
// bill number is checked before anything runs.
OpenedBill openBill(Workstation& ws, const QString& billNumber, const QString& guestNumber,
                    const QDate& today);

// What the working table holds now becomes what the bill was opened as
// (room, guest number, bill number, module, advance): for the reloading of
// a bill just saved. What no row gives is kept.
void rememberOpened(Workstation& ws);

// The bill's module as opened ("HOTEL", "KEMP"): the module of the charges
// the opening loaded, never of one added since; "" when the opening loaded
// none.
QString billModule(const Workstation& ws);

// The stay fields from the working table's accommodation rows: the last row
// of type "U" with a first day wins. With fallback, no such row gives an
// empty first day and today as the last; without it, nothing.
std::optional<StayFields> NaplnPobyt(Workstation& ws, const QDate& today, bool fallback);

// The working table's plain total as the total label shows it.
QString NaplnCelkem(Workstation& ws);

} // namespace workspace
