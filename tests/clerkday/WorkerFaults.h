#pragma once
// Faults a workstation suffers from the inside, through the connection's
// test hook: the connection dropped before a statement, the answer to a
// statement (above all to COMMIT) lost after the server ran it, a slow
// answer. At most one fault is armed per operation, chosen by the seed; it
// hits only the program's own statements, never the checker's reads.
#include "db/Connection.h"
#include "tests/clerkday/Random.h"

class Connection;

namespace clerkday {

class EventLog;

class WorkerFaults {
public:
    WorkerFaults(Connection& db, EventLog& log, bool enabled);
    ~WorkerFaults();
    WorkerFaults(const WorkerFaults&) = delete;
    WorkerFaults& operator=(const WorkerFaults&) = delete;

    // Perhaps arms a fault for the operation about to run (a save more
    // often meets a lost answer to its COMMIT); the operation's statements
    // are exposed to it until disarm().
    void arm(Rng& rng, bool saving);
    void disarm();

private:
    Fault next(const QString& sql);

    struct Plan {
        Fault::Kind kind = Fault::None;
        bool commitOnly = false; // waits for the first COMMIT
        int countdown = 0;       // else hits the statement this many from now
        int delayMs = 0;
        QString name;
    };
    Connection& db_;
    EventLog& log_;
    bool enabled_;
    bool exposed_ = false;
    Plan plan_;
};

} // namespace clerkday
