#pragma once
// Saving the bill: the working table becomes a numbered bill in re_zkasy
// with its cash-journal row, all or nothing, and its sale is registered.
#include "eet/Registration.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class Connection;
class Workstation;

namespace settlement {

// What the window gives: the answer to the payment question and the stay
// strip as the clerk left it.
struct SaveRequest {
    bool card = false;
    QDate from; // invalid: the box was empty
    QDate to;
    QString pricePerNight; // as typed; empty is 0
    QDateTime now;
};

// What the working table says about the bill to be saved.
struct Prepared {
    bool newBill = true;
    QString billNumber; // of a re-save
    QString room;
    QString guestNumber;
    QDateTime billDate;
    double pricePerNight = 0;
};

// The payment question's text, with the payment of the first row preset.
QString kartouText(Workstation& ws);

// Reads the working table and checks the inputs before anything is written
// (InputError with a sentence for the clerk); nothing when no row names a
// room.
std::optional<Prepared> prepare(Workstation& ws, const SaveRequest& request);

// The next bill number of the day: yy, day of the year, serial from the
// journal's largest eight-digit number with that prefix.
qint64 nextBillNumber(Connection& db, const QDate& today);

struct Saved {
    QString billNumber;
    qint64 documentNumber = 0;
};
// Saves: allocation of the number and the journal row serialised across
// workstations, every database step in one transaction; then the sale is
// registered and the working table reloaded from the saved bill.
Saved save(Workstation& ws, const Prepared& bill, const SaveRequest& request, const fiscal::Sender& send);

} // namespace settlement
