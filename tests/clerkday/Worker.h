#pragma once
// One workstation of the clerk's day, run as a process of its own: the
// workstation on scripted seams (no main window), connected as the program
// connects, working through its seeded share of the day's operations and
// closing as the program closes.
#include "platform/ExternalProgram.h"
#include "station/Workstation.h"
#include "tests/support/CapturingPrinter.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ScriptedModalRunner.h"
#include "tests/support/ScriptedPrompter.h"

#include <QDate>
#include <QString>

namespace clerkday {

struct WorkerSetup {
    int index = 0; // 0, 1, 2: the workstation
    quint64 seed = 0;
    int round = 0;
    int operations = 20;
    QString dir;     // the workstation's program directory (and current directory)
    QString events;  // its event file
    QString ivc;     // the stand-in invoicing program
    QDateTime start; // of the round: the workstation's clock starts there
    bool noAutoValueOnZero = false;
    bool faults = true;
    QString eetUrl; // the local EET service
    // The day's last closing: only the unsent sales sent again, the service
    // healthy, no faults.
    bool final = false;
};

// The seams and the workstation of one process.
struct Station {
    ScriptedPrompter prompter;
    ScriptedModalRunner modal;
    FakeSystemInfo system;
    ManualClock clock;
    CapturingPrinter printer;
    QtExternalProgram programs;
    Workstation ws;

    explicit Station(const QString& dir);
};

// The worker process's whole life; returns its exit code.
int runWorker(const WorkerSetup& setup);

// The arguments the parent starts a worker with, and back.
QStringList workerArguments(const WorkerSetup& setup);
WorkerSetup workerSetupFrom(const QStringList& arguments);

} // namespace clerkday
