#pragma once
// What a clerk does at one workstation, through the operations' own
// functions: opening a room or a saved bill, adding, correcting and
// deleting charges, saving (cash or card), printing the bill and the till
// receipt, moving company bills into an invoice. Each operation's outcome
// goes to the event file as the program reported it; saves and transfers
// also record what they were confirmed to have done to the books.
#include "fiscal/Registration.h"
#include "tests/clerkday/Events.h"
#include "tests/clerkday/Random.h"
#include "workspace/Opening.h"

#include <functional>

namespace clerkday {

struct Station;
struct WorkerSetup;
class WorkerFaults;

class Clerk {
public:
    Clerk(Station& station, const WorkerSetup& setup, EventLog& log, WorkerFaults& faults);

    // One operation, chosen by the seed from what the desk allows now.
    void step();
    // Leaving the module: the working table dropped, disconnected.
    void close();

private:
    void openRoom();
    void openBill();
    void addCharge();
    void changeCharge();
    void deleteCharge();
    void save();
    void printBill();
    void printReceipt();
    void transfer();
    // As the window: a save whose outcome is still unknown is read back
    // before the next opening; true when that was the clerk's step.
    bool readBackUnknownSave();
    // How the EET service treats the next sendings, chosen by the seed.
    void setServiceMode();

    // Runs the program's part of an operation with the faults armed;
    // InputError is a refusal, DbError a failure, both with their message.
    Result run(const QString& kind, const std::function<void()>& work, bool saving = false,
               QString* message = nullptr);
    // The checker's own reading of the working table (no faults).
    QList<QVariantMap> workTableRows();
    double nextChargeId();
    QString changeTag();

    Station& st_;
    const WorkerSetup& setup_;
    EventLog& log_;
    WorkerFaults& faults_;
    Rng rng_;
    fiscal::Sender sender_;
    int counter_ = 0;

    bool open_ = false; // a room or bill is in the working table
    workspace::StayFields stay_;
    QString price_;
};

} // namespace clerkday
