#pragma once
// The clerk's day as the parent runs it: for each seed a fresh database,
// then rounds in which two or three workstation processes work while the
// other modules post and faults are dealt; after every round the books are
// checked; at the end the table of the day.
#include <QList>
#include <QString>

namespace clerkday {

struct DayOptions {
    QList<quint64> seeds;
    int minutes = 0; // no new round after this many minutes (0: no limit)
    int rounds = 0;  // rounds per seed (0: until the minutes are up)
    int workstations = 3;
    int operations = 16; // per workstation and round
    bool faults = true;
    QString runDir; // the workstations' folders and event files
    QString ivc;    // the stand-in invoicing program
    // A server of the day's own: it may be paused and restarted. Empty for
    // the suite's shared test server.
    QString serverDir;
    QString serverScript;
    int serverPort = 0;
    int roundTimeoutSeconds = 300;
};

// Runs the day for every seed; 0 when every invariant held throughout.
int runDay(const DayOptions& options);

} // namespace clerkday
