#pragma once
// Saving the bill: the working table becomes a numbered bill in re_zkasy
// with its cash-journal row, all or nothing, and its sale is registered.
#include "fiscal/Registration.h"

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

struct Saved {
    QString billNumber;
    qint64 documentNumber = 0;
    qint64 journalRowId = 0;
    // The sale recorded for the fiscal service (0: nothing new to register)
    // and what its first sending came to.
    qint64 registrationId = 0;
    fiscal::Sending sending;
    // Set when the answer to COMMIT was lost and the save was found stored
    // after all: what the clerk is told.
    QString notice;
};
// Saves: allocation of the number and the journal row serialised across
// workstations, every database step in one transaction, the rows loaded
// checked against what is stored now; then the sale is registered and the
// working table reloaded from the saved bill. A save whose commit went
// unanswered is read back, never repeated: found stored, it goes on as
// saved (with a notice); found not stored, InputError says so; when it
// cannot be read back, InputError, and the next save reads it back first.
Saved save(Workstation& ws, const Prepared& bill, const SaveRequest& request, const fiscal::Sender& send);

// A save left with an unknown outcome (the connection died at its commit
// and did not come back), read back now: nothing when none is pending;
// otherwise what the clerk must be told. Found stored, the working table is
// reloaded from the saved bill and the sale registered. InputError while it
// still cannot be read.
std::optional<QString> resolveUnknownSave(Workstation& ws, const fiscal::Sender& send);

// The rows of the working table as they were loaded, against the same rows
// as re_zkasy holds them now: the first difference as a sentence, empty
// when they match. Columns that the registration and the printouts write
// meanwhile are not compared. For a re-save the bill must hold exactly the
// rows loaded.
QString loadedRowsChanged(const QList<QVariantMap>& loaded, const QList<QVariantMap>& stored);

} // namespace settlement
