/*
 * Gives the window tests a shared life cycle. enterProgramFolder() runs once, freshWorkstation()
 * before each test, and start() opens the main window on that workstation. finishTest() tears down
 * the window and workstation and checks that every scripted prompt and modal was used and nothing
 * unscripted appeared. The settings writers put INI files into the temporary folder that the
 * workstation reads as its program directory.
 */
#include "tests/support/GuiTestBase.h"

#include "app/OverviewModel.h"
#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTest>

void GuiTestBase::enterProgramFolder() {
    // Files the program opens by relative name then land in the temporary folder.
    QDir::setCurrent(dir_.path());
    QApplication::setFont(startup::programFont()); // the window as the program shows it
}

void GuiTestBase::freshWorkstation() {
    // The form is built on *ws_, so it must go before the workstation.
    form_.reset();
    ws_.reset();
    // Only plain files are removed; subdirectories stay.
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files))
        QFile::remove(file(name));
    // The seams are reset before the workstation is built, because the Workstation is handed these
    // same members as its seams.
    prompter_ = ScriptedPrompter();
    modal_ = ScriptedModalRunner();
    system_ = FakeSystemInfo();
    clock_ = ManualClock();
    ws_ = std::make_unique<Workstation>(dir_.path(), QStringLiteral("trask"),
                                        Seams{prompter_, modal_, system_, clock_, nullptr});
    ws_->settings.database = testdb::databaseName();
}

void GuiTestBase::finishTest() {
    form_.reset();
    ws_.reset();
    // Cleared so that a style set during one test does not carry into the next.
    qApp->setStyleSheet(QString());
    QVERIFY2(prompter_.unscripted.isEmpty(), qPrintable(prompter_.unscripted.join(QStringLiteral(" | "))));
    QVERIFY2(prompter_.answers.isEmpty(), "scripted answers were left over");
    QVERIFY2(modal_.unscripted.isEmpty(), qPrintable(modal_.unscripted.join(u',')));
    QVERIFY2(modal_.leftOpen.isEmpty(), qPrintable(modal_.leftOpen.join(u',')));
}

void GuiTestBase::writeOwnSettings(const ConnectionSettings& s, const QString& furtherSections) {
    // Host, user and password go in one arg() call; the port is numeric, so it takes a call of its
    // own.
    writeWindowsFile(file(QStringLiteral("trask.INI")),
                     QStringLiteral("[MySQL]\nIP=%1\nUser=%2\nPassword=%3\nPort=%4\n")
                             .arg(s.host, s.user, s.password)
                             .arg(s.port) +
                         furtherSections);
}

void GuiTestBase::writeOwnSettingsWithPlacement(const QRect& placement) {
    writeOwnSettings(testdb::settings(), QStringLiteral("[TForm1]\nLeft=%1\nTop=%2\nWidth=%3\nHeight=%4\n")
                                             .arg(placement.x())
                                             .arg(placement.y())
                                             .arg(placement.width())
                                             .arg(placement.height()));
}

void GuiTestBase::writeLodgix(const QString& furtherSections) {
    const ConnectionSettings s = testdb::settings();
    writeWindowsFile(file(QStringLiteral("lodgix.ini")),
                     QStringLiteral("[MySql]\nIP=%1\nUser=%2\nPassword=%3\nPort=%4\n")
                             .arg(s.host, s.user, s.password)
                             .arg(s.port) +
                         furtherSections);
}

TForm1& GuiTestBase::start(const QString& argument) {
    form_ = std::make_unique<TForm1>(*ws_, StartArgument::parse(argument));
    form_->FormCreate();
    form_->show();
    return *form_;
}

void GuiTestBase::openRoomOf(TForm1& f, const QString& room) {
    // find() gives a negative row when the room is not listed, and QVERIFY2 then fails the test
    // and returns with the room's text.
    const int row = f.msnevyuc->find(QStringLiteral("pokoj"), room);
    QVERIFY2(row >= 0, qPrintable(room));
    f.ExrxDBGrid2->setCurrentIndex(f.msnevyuc->index(row, 0));
    f.suitempExrxDBGrid2DblClick();
}

void GuiTestBase::openBillOf(TForm1& f, const QString& number) {
    const int row = f.msvyuc->find(QStringLiteral("cislouctu"), number);
    QVERIFY2(row >= 0, qPrintable(number));
    f.ExrxDBGrid1->setCurrentIndex(f.msvyuc->index(row, 0));
    f.suitempExrxDBGrid1DblClick();
}

QString GuiTestBase::monitorText() const {
    QFile f(file(QStringLiteral("monitor.sql")));
    // A missing or unreadable monitor.sql yields an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
