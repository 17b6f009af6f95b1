#pragma once
// One round of the day: the workstation processes started (the program
// itself, as workers, never through a shell), the other modules posting and
// the faults from outside dealt while they work, then what the workstations
// wrote into their event files taken into the report and the ledger.
#include "tests/clerkday/Report.h"

#include <QDateTime>
#include <QPair>
#include <QStringList>

class Connection;

namespace clerkday {

struct DayOptions;
class Ledger;
class ServerFaults;
class Writer;

struct RoundContext {
    const DayOptions& options;
    quint64 seed;
    int round;
    QDateTime start; // of the round
    bool noAutoValueOnZero;
    QString seedDir;
    Connection& db;
    Writer& writer;
    ServerFaults& faults;
    Report& report;
    Ledger& ledger;
    QString eetUrl; // the day's local EET service
    // The day's last closing: one workstation sends again what is unsent,
    // the service healthy; nobody else works and no fault is dealt.
    bool final = false;
};

struct RoundOutcome {
    // Workstations that closed normally, with their working and scratch tables.
    QList<QPair<QString, QStringList>> closed;
    // Workstations that crashed or did not finish.
    QList<Violation> abnormal;
};

RoundOutcome runRound(const RoundContext& context);

} // namespace clerkday
