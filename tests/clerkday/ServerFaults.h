#pragma once
// Faults the parent deals from outside the workstations: a workstation's
// connection killed by the server (KILL CONNECTION on the parent's own
// connection), and, only on a server of the day's own (never the suite's
// shared test server), the server paused for a while or restarted.
#include <QString>

class Connection;

namespace clerkday {

class Report;

class ServerFaults {
public:
    // serverDir, script, port: the private server and scripts/dbserver.sh;
    // an empty serverDir allows no pause and no restart.
    ServerFaults(Connection& db, Report& report, QString serverDir, QString script, int port);

    bool mayTouchServer() const { return !serverDir_.isEmpty(); }

    // Kills the session; false when it was gone already.
    bool kill(qint64 session);
    // Stops the server process for ms milliseconds (SIGSTOP, SIGCONT).
    void pause(int ms);
    // Stops the server and starts it again on the same data.
    void restart();

private:
    qint64 serverPid() const;

    Connection& db_;
    Report& report_;
    QString serverDir_;
    QString script_;
    int port_;
};

} // namespace clerkday
