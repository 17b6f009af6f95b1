#pragma once
// Registering a saved bill's sale with the fiscal service and sending again
// what found no FIK. A sale is recorded in eet before the library is
// called, inside the save's own transaction, so that whatever dies while
// the service is waited for, the sale is found afterwards as unsent and is
// sent again as a repeated sending, never registered afresh. Every sending
// claims its row first: two workstations never send one sale at once.
#include "eet/EetLibrary.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

class Workstation;

namespace fiscal {

// How a sale reaches the library: directly, or (from a window) on a worker
// thread while the window repaints.
using Sender = std::function<EetReply(const EetSettings&, const EetSale&)>;
Sender directSender(Workstation& ws);

// In the save's transaction, once the bill's rows and journal row are
// written: the rows not yet through registration (bkp NULL) become a sale
// of their own, recorded as an unsent registration; then every row of the
// bill and its journal row carry the codes of the bill's latest
// registration ("" until its answer comes). A later sale of a bill already
// registered is dated `now` (at least a second after the bill's previous
// sale), so that no two sales of one bill carry the same BKP. Returns the
// new registration's id, 0 when there was nothing to register.
qint64 registerAhead(Workstation& ws, const QString& billNumber, const QDateTime& now);

// What one sending came to.
struct Sending {
    enum Outcome {
        Registered,    // a FIK came and is stored
        Refused,       // the service answered without a FIK
        NoAnswer,      // no usable answer (down, time-out, not sent at all)
        CodesDiffer,   // PKP/BKP differ from the stored ones: nothing stored
        Busy,          // another workstation is sending it right now
        AlreadyHasFik, // registered meanwhile, nothing sent
    };
    Outcome outcome = NoAnswer;
    QString fik;
    QString reason; // the library's error text, or what the clerk must be told
};

// The first sending of a registration the save has just recorded (after
// its commit; no transaction open while the library runs). When the answer
// cannot be stored it goes to odesli.log, the sale stays unsent, and
// DbError says so.
Sending dopln_eet(Workstation& ws, qint64 registrationId, const Sender& send);

// Registrations that have no FIK.
int eet_neodeslane(Workstation& ws);

struct Resending {
    int registered = 0;
    int left = 0;           // unsent afterwards
    QString stoppedBecause; // the service gave no answer: the rest was not tried
    QStringList notices;    // sendings whose codes differed
};
// Sends every unsent registration again, oldest first, skipping those
// another workstation is sending; stops at the first sending that gets no
// answer, so a service that is down costs one time-out, not one per sale.
Resending eet_odeslat_vse(Workstation& ws, const Sender& send);

// Sends one stored registration again, with the sale as it was recorded
// (amounts, date, till and premises), so its PKP and BKP come out the same.
Sending dopln_eet_znova(Workstation& ws, qint64 registrationId, const Sender& send);

// Whether the library's reply is the service's answer (a FIK or a refusal
// with its code), rather than no answer at all.
bool serviceAnswered(const EetReply& reply);

} // namespace fiscal
