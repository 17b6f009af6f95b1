#pragma once
// The main window while it waits on something outside itself (the fiscal
// service, the receipt program, the invoicing program, the rest of the
// history): it repaints but takes no input and does not close. The wait
// ends with the scope, however the work inside it ends.
#include <QString>

class QMainWindow;

// How the wait shows besides the greyed window.
struct BusyLook {
    bool waitCursor = false; // the pointer shows the wait
    QString status;          // said in the status bar meanwhile
    bool minimised = false;  // another program has the desk: the window steps aside

    static BusyLook waiting(const QString& status = {}) { return {true, status, false}; }
    static BusyLook steppingAside() { return {false, {}, true}; }
};

class BusyScope {
public:
    // busy: the window's flag that refuses closing and a second start.
    BusyScope(QMainWindow& window, bool& busy, BusyLook look = {});
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    QMainWindow& window_;
    bool& busy_;
    const BusyLook look_;
    const bool wasBusy_;
    const bool wasEnabled_;
};
