#pragma once
// What the window tests share: a temporary program folder that is also the
// current directory, settings writers, this test program's fresh database, a
// workstation on scripted seams, the main window started with an argument,
// and the checks at the end of every test (nothing shown that the test did
// not script; the application's style sheet reset).
#include "app/sport.h"
#include "station/Workstation.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ScriptedModalRunner.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <memory>

class GuiTestBase {
protected:
    QTemporaryDir dir_;
    ScriptedPrompter prompter_;
    ScriptedModalRunner modal_;
    FakeSystemInfo system_;
    ManualClock clock_;
    std::unique_ptr<Workstation> ws_;
    std::unique_ptr<TForm1> form_;

    QString file(const QString& name) const { return dir_.filePath(name); }

    // From initTestCase: the program folder becomes the current directory.
    void enterProgramFolder();
    // From init: an empty program folder and a new workstation.
    void freshWorkstation();
    // From cleanup: closes the window, checks the scripts were kept.
    void finishTest();

    // The program's own settings file pointing at the given server, followed
    // by further sections.
    void writeOwnSettings(const ConnectionSettings& s, const QString& furtherSections = {});
    // The own settings file pointing at this program's test database.
    void writeOwnSettings() { writeOwnSettings(testdb::settings()); }
    // ... with the main window's saved placement.
    void writeOwnSettingsWithPlacement(const QRect& placement);
    // lodgix.ini pointing at the test server, followed by further sections.
    void writeLodgix(const QString& furtherSections);

    // Starts the main window as the program does, with the given argument.
    TForm1& start(const QString& argument = QStringLiteral("H"));

    QString monitorText() const;

    // Double-clicks a room among the open ones, or a bill in the overview,
    // as the clerk opens them (a test failure when it is not listed).
    static void openRoomOf(TForm1& f, const QString& room);
    static void openBillOf(TForm1& f, const QString& number);
};
