#pragma once
// The statements of the fiscal registration: the sums of a bill's sale, the
// eet rows, the claim on one of them while it is being sent, and the codes
// stamped on the bill's charges and journal row.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Connection;

namespace registrations {

struct Sums {
    QString billNumber;
    QDateTime saleTime; // the bill date
    double total = 0;
    double notSubjectToVat = 0;
    double baseHigh = 0, vatHigh = 0;
    double baseLow = 0, vatLow = 0;
};
// The sums of the bill's rows that have not been through registration
// (bkp NULL); nothing when there are none.
std::optional<Sums> unregisteredSums(Connection& db, const QString& billNumber);

struct Codes {
    QString fik, pkp, bkp;
};

// One eet row: the sale as it was recorded and what its last sending got.
struct Stored {
    qint64 id = 0;
    QString idKasa, idProvoz;
    Sums sums;
    QString uuid, timeSent, timeAccepted, error;
    Codes codes;
    bool firstSending = true;
    // The till text the bill's rows carry with these codes.
    QString kasaProvRez() const;
};
// Inserts a registration; returns its id.
qint64 insert(Connection& db, const Stored& r);

// The row as stored now; nothing when there is none.
std::optional<Stored> stored(Connection& db, qint64 id);
// The same, locked for the rest of the transaction.
std::optional<Stored> lockedStored(Connection& db, qint64 id);
// The bill's latest registration, read with a share lock (a sending's answer
// being stored for it waits, or is waited for); nothing when it has none.
std::optional<Stored> latestLocked(Connection& db, const QString& billNumber);

// The codes and the till text on every row of the bill and on its journal
// row (which is then marked as through registration).
void stampBill(Connection& db, const QString& billNumber, const Codes& codes, const QString& kasaProvRez);
void stampJournal(Connection& db, const QString& billNumber, const Codes& codes, const QString& kasaProvRez);

// What one sending brought, for its row. PKP and BKP fill the row's only
// where it has none; the FIK only a row still without one.
struct Answer {
    QString uuid, timeSent, fik, timeAccepted, error, pkp, bkp;
    bool firstSending = true;
};
// Returns whether the row took the answer (false: it had a FIK already).
bool storeAnswer(Connection& db, qint64 id, const Answer& answer);

int unsentCount(Connection& db);
// The ids of the unsent registrations, oldest first.
QList<qint64> unsentIds(Connection& db);

// A workstation's claim on one registration while it sends it: a server lock
// named after the row, taken without waiting, held by the connection until
// released or until the connection dies.
bool claim(Connection& db, qint64 id);
void release(Connection& db, qint64 id);

// How many characters each text column of eet holds.
QHash<QString, int> textColumnLengths(Connection& db);

} // namespace registrations
