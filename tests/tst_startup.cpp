// Start-up: the working-table name, the settings files, the connection and
// the main window's creation handler, against the real test server.
#include "app/Forms.h"
#include "app/OverviewModel.h"
#include "app/Startup.h"
#include "app/Styles.h"
#include "app/WorkTableName.h"
#include "app/Workstation.h"
#include "app/sport.h"
#include "db/NamedLock.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TestStartup : public QObject {
    Q_OBJECT
    QTemporaryDir dir_; // the program's directory and the current directory
    ScriptedPrompter prompter_;
    FakeSystemInfo system_;
    std::unique_ptr<Workstation> ws_;

    QString file(const QString& name) const { return dir_.filePath(name); }
    void writeOwnSettings(const ConnectionSettings& s) {
        writeWindowsFile(file(QStringLiteral("trask.INI")),
                         QStringLiteral("[MySQL]\nIP=%1\nUser=%2\nPassword=%3\nPort=%4\n")
                             .arg(s.host, s.user, s.password)
                             .arg(s.port));
    }
    // lodgix.ini pointing at the test server, followed by further sections.
    void writeLodgix(const QString& furtherSections) {
        const ConnectionSettings s = testdb::settings();
        writeWindowsFile(file(QStringLiteral("lodgix.ini")),
                         QStringLiteral("[MySql]\nIP=%1\nUser=%2\nPassword=%3\nPort=%4\n")
                                 .arg(s.host, s.user, s.password)
                                 .arg(s.port) +
                             furtherSections);
    }
    QString monitorText() const {
        QFile f(file(QStringLiteral("monitor.sql")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase() { QDir::setCurrent(dir_.path()); }
    void init() {
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files))
            QFile::remove(file(name));
        prompter_ = ScriptedPrompter();
        system_ = FakeSystemInfo();
        ws_ = std::make_unique<Workstation>(dir_.path(), QStringLiteral("trask"), prompter_, system_);
    }
    void cleanup() { ws_.reset(); }

    void workTableName_data() {
        QTest::addColumn<QString>("computer");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank removed") << QStringLiteral("RECEPCE 1") << 7 << QStringLiteral("RECEPC07");
        QTest::newRow("short name whole") << QStringLiteral("PC") << 5 << QStringLiteral("PC05");
        QTest::newRow("blanks and hyphens before the cut")
            << QStringLiteral("A-B C-DEFGH") << 42 << QStringLiteral("ABCDEF42");
        QTest::newRow("Š and ž by the table") << QStringLiteral("Šárka-ž") << 0 << QStringLiteral("LárkaR00");
        QTest::newRow("ť Ž Ą") << QStringLiteral("ťŽĄx") << 59 << QStringLiteral("YANx59");
        QTest::newRow("0x80 0x9F 0xAC") << QStringLiteral("€ź¬") << 1 << QStringLiteral("Cto01");
        QTest::newRow("0xAD and up unchanged") << QStringLiteral("ŘÍZENÍ") << 9 << QStringLiteral("ŘÍZENÍ09");
        QTest::newRow("only first 15 characters")
            << QStringLiteral("--------------- ABCDEF") << 3 << QStringLiteral("_03");
        QTest::newRow("dot would break SQL")
            << QStringLiteral("host.local") << 11 << QStringLiteral("host_l11");
        QTest::newRow("digits only") << QStringLiteral("123456789") << 12 << QStringLiteral("_12345612");
    }
    void workTableName() {
        QFETCH(QString, computer);
        QFETCH(int, seconds);
        QFETCH(QString, expected);
        QCOMPARE(::workTableName(workTableStem(computer), seconds), expected);
    }

    void unreadableComputerName() {
        system_.computer.reset();
        startup::assignWorkTableName(*ws_, QTime(10, 15, 7));
        QCOMPARE(ws_->pracTab, QStringLiteral("_Unkno07"));
        QCOMPARE(ws_->dofTab, QStringLiteral("_Unkno07_dof"));
    }

    void ownSettingsAlone() {
        writeWindowsFile(file(QStringLiteral("trask.ini")), QString()); // a name of another case is not ours
        writeWindowsFile(file(QStringLiteral("trask.INI")),
                         QStringLiteral("[mysql]\nip=db.hotel\nUSER=recepce\npassword=tajné\nPort=3310\n"));
        const ConnectionSettings s = startup::readConnectionSettings(*ws_);
        QCOMPARE(s.host, QStringLiteral("db.hotel"));
        QCOMPARE(s.user, QStringLiteral("recepce"));
        QCOMPARE(s.password, QStringLiteral("tajné"));
        QCOMPARE(s.port, 3310);
        QCOMPARE(s.database, QStringLiteral("hotel"));
        QCOMPARE(ws_->uctenkova, QStringLiteral("N"));
    }

    void defaultsWithoutFiles() {
        const ConnectionSettings s = startup::readConnectionSettings(*ws_);
        QCOMPARE(s.host, QStringLiteral("localhost"));
        QCOMPARE(s.user, QStringLiteral("root"));
        QCOMPARE(s.password, QString());
        QCOMPARE(s.port, 3306);
    }

    void lodgixWithoutPortGives3306() {
        writeWindowsFile(file(QStringLiteral("trask.INI")),
                         QStringLiteral("[MySQL]\nIP=own\nUser=ownuser\nPassword=ownpw\nPort=3310\n"));
        writeWindowsFile(file(QStringLiteral("lodgix.ini")),
                         QStringLiteral("[MySql]\nIP=suite\n[Tisk]\nUctenkova=a\n"));
        const ConnectionSettings s = startup::readConnectionSettings(*ws_);
        QCOMPARE(s.host, QStringLiteral("suite"));
        QCOMPARE(s.user, QStringLiteral("ownuser"));
        QCOMPARE(s.password, QStringLiteral("ownpw"));
        QCOMPARE(s.port, 3306);
        QCOMPARE(ws_->uctenkova, QStringLiteral("a"));
    }

    void lodgixOverridesEverything() {
        writeWindowsFile(file(QStringLiteral("trask.INI")), QStringLiteral("[MySQL]\nIP=own\nPort=3310\n"));
        writeWindowsFile(file(QStringLiteral("lodgix.ini")),
                         QStringLiteral("[MYSQL]\nip=suite\nuser=hotel\nPASSWORD=heslo\nport=3320\n"));
        const ConnectionSettings s = startup::readConnectionSettings(*ws_);
        QCOMPARE(s.host, QStringLiteral("suite"));
        QCOMPARE(s.user, QStringLiteral("hotel"));
        QCOMPARE(s.password, QStringLiteral("heslo"));
        QCOMPARE(s.port, 3320);
        QCOMPARE(ws_->uctenkova, QStringLiteral("N"));
    }

    void styleNames_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("style");
        QTest::newRow("MacOs") << QStringLiteral("MacOs") << int(UiStyle::MacOS);
        QTest::newRow("Protein") << QStringLiteral("Protein") << int(UiStyle::Protein);
        QTest::newRow("WinXP") << QStringLiteral("WinXP") << int(UiStyle::WinXP);
        QTest::newRow("BlueGlass") << QStringLiteral("BlueGlass") << int(UiStyle::BlueGlass);
        QTest::newRow("DeepBlue") << QStringLiteral("DeepBlue") << int(UiStyle::DeepBlue);
        QTest::newRow("FromThemeFile") << QStringLiteral("FromThemeFile") << int(UiStyle::FromThemeFile);
        QTest::newRow("winxp in lower case") << QStringLiteral("winxp") << int(UiStyle::MacOS);
        QTest::newRow("unknown") << QStringLiteral("Aqua") << int(UiStyle::MacOS);
    }
    void styleNames() {
        QFETCH(QString, value);
        QFETCH(int, style);
        writeWindowsFile(file(QStringLiteral("lodgix.ini")),
                         QStringLiteral("[TForm1]\nsuiThemeManager1_UIStyle=") + value + u'\n');
        startup::readIdentityAndLook(*ws_);
        QCOMPARE(int(ws_->uiStyle), style);
    }

    void stylesDiffer() {
        QSet<QString> sheets;
        for (UiStyle s :
             {UiStyle::MacOS, UiStyle::Protein, UiStyle::WinXP, UiStyle::BlueGlass, UiStyle::DeepBlue})
            sheets.insert(styleSheet(s, QString()));
        QCOMPARE(sheets.size(), 5);
        writeWindowsFile(file(QStringLiteral("theme.qss")), QStringLiteral("QPushButton { color: red; }"));
        QCOMPARE(styleSheet(UiStyle::FromThemeFile, file(QStringLiteral("theme.qss"))),
                 QStringLiteral("QPushButton { color: red; }"));
        QCOMPARE(styleSheet(UiStyle::FromThemeFile, file(QStringLiteral("none.qss"))),
                 styleSheet(UiStyle::MacOS, QString()));
    }

    void identityTexts() {
        writeWindowsFile(
            file(QStringLiteral("lodgix.ini")),
            QStringLiteral("[TForm3.suiMemo3_Lines]\nItem0=Hotel Na Vyhlídce\nitem1=Horní 15\n"
                           "ITEM2=588 56 Telč\nItem3=tel. 567 213 444\nItem4=recepce@example.cz\n"
                           "[tform3]\nsuiEdit7_Text=26435451\nsuiEdit8_Text=CZ26435451\n"
                           "suiEdit9_Text=Zapsáno v OR u KS v Brně\n"
                           "[TForm1]\nsuiFileTheme1_ThemeFile=modre.qss\n"));
        ws_->Item4 = QStringLiteral("stale");
        startup::readIdentityAndLook(*ws_);
        QCOMPARE(ws_->Item0, QStringLiteral("Hotel Na Vyhlídce"));
        QCOMPARE(ws_->Item1, QStringLiteral("Horní 15"));
        QCOMPARE(ws_->Item2, QStringLiteral("588 56 Telč"));
        QCOMPARE(ws_->Item3, QStringLiteral("tel. 567 213 444"));
        QCOMPARE(ws_->Item4, QStringLiteral("recepce@example.cz"));
        QCOMPARE(ws_->suiEdit7_Text, QStringLiteral("26435451"));
        QCOMPARE(ws_->suiEdit8_Text, QStringLiteral("CZ26435451"));
        QCOMPARE(ws_->suiEdit9_Text, QStringLiteral("Zapsáno v OR u KS v Brně"));
        QCOMPARE(ws_->themeFile, file(QStringLiteral("modre.qss")));
        QCOMPARE(ws_->uiStyle, UiStyle::MacOS);
    }

    void identityTextsClearedWithoutLodgix() {
        ws_->Item0 = QStringLiteral("stale");
        ws_->suiEdit9_Text = QStringLiteral("stale");
        startup::readIdentityAndLook(*ws_);
        QCOMPARE(ws_->Item0, QString());
        QCOMPARE(ws_->suiEdit9_Text, QString());
        QCOMPARE(ws_->uiStyle, UiStyle::MacOS);
    }

    void busyWorkTableNameTakesTheNextSeconds() {
        testdb::resetHotel();
        Connection other(QStringLiteral("other"), nullptr);
        QString error;
        QVERIFY2(other.open(testdb::settings(), &error), qPrintable(error));
        QVERIFY(namedlock::tryTake(other, startup::workTableLockName(QStringLiteral("RECEPC59"))));
        QVERIFY(namedlock::tryTake(other, startup::workTableLockName(QStringLiteral("RECEPC00"))));

        startup::assignWorkTableName(*ws_, QTime(10, 15, 59));
        QCOMPARE(startup::connect(*ws_, testdb::settings()), startup::ConnectResult::Connected);
        QCOMPARE(ws_->pracTab, QStringLiteral("RECEPC01"));
        QCOMPARE(ws_->dofTab, QStringLiteral("RECEPC01_dof"));
        // The name is held for the whole run.
        QVERIFY(!namedlock::tryTake(other, startup::workTableLockName(QStringLiteral("RECEPC01"))));
        ws_->mshotel.close();
        QVERIFY(namedlock::tryTake(other, startup::workTableLockName(QStringLiteral("RECEPC01"))));
    }

    void startAgainstTheServer() {
        testdb::resetHotel();
        testdb::exec(
            QStringLiteral("insert into hotel.re_zkasy (pokoj, text, celkem, cislouctu, datumuctu, cisloz) "
                           "values ('101', 'a', 10, '', null, 1), ('102', 'b', 20, '26001001', "
                           "'2026-01-01', 2), ('103', 'c', 30, '26001002', '2026-01-01', 3)"));
        writeOwnSettings(testdb::settings());
        writeLodgix(QStringLiteral("[Tisk]\nUctenkova=A\n[TForm1]\nsuiThemeManager1_UIStyle=DeepBlue\n"
                                   "[TForm3.suiMemo3_Lines]\nItem0=Hotel Na Vyhlídce\n"));
        Forms forms(*ws_, QStringLiteral("H"));
        TForm1& form = *forms.Form1;
        QVERIFY(!form.terminateRequested());
        QVERIFY(prompter_.messages.isEmpty());
        QVERIFY(prompter_.systemErrors.isEmpty());
        QVERIFY(!form.splash());
        QVERIFY(form.LMDButton4->isHidden());
        QCOMPARE(ws_->uiStyle, UiStyle::DeepBlue);
        QCOMPARE(qApp->styleSheet(), styleSheet(UiStyle::DeepBlue, QString()));
        QCOMPARE(ws_->Item0, QStringLiteral("Hotel Na Vyhlídce"));
        QCOMPARE(form.msvyuc->rowCount(), 2);
        QCOMPARE(form.ExrxDBGrid1->currentIndex().row(), 1);
        QCOMPARE(form.msnevyuc->rowCount(), 1);
        QCOMPARE(form.ExrxDBGrid2->currentIndex().row(), 0);

        QSqlQuery q = ws_->mshotel.select(QStringLiteral("show status like 'Compression'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("ON"));

        const QString trace = monitorText();
        QVERIFY(trace.contains(QStringLiteral("select pokoj, cislouctu, sum(celkem) as celkem, datumuctu")));
        QVERIFY(
            trace.contains(QStringLiteral("select pokoj, sum(celkem) as korun, count(pokoj) as polozek")));
        QVERIFY(!trace.contains(testdb::settings().password));
        for (const QString& line : trace.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            QVERIFY2(line.contains(QStringLiteral(" cat: ")), qPrintable(line)); // one event a line

        // The eight forms, in their order, with their class and object names.
        QStringList made;
        for (QWidget* w : forms.all())
            made.append(QString::fromLatin1(w->metaObject()->className()) + u':' + w->objectName());
        QCOMPARE(made, (QStringList{
                           QStringLiteral("TForm1:Form1"), QStringLiteral("TQRLabelsForm:QRLabelsForm"),
                           QStringLiteral("TForm2:Form2"), QStringLiteral("TQRLabelsForma:QRLabelsForma"),
                           QStringLiteral("TQRLabelsFormn:QRLabelsFormn"), QStringLiteral("Tdetail:detail"),
                           QStringLiteral("TForm4:Form4"), QStringLiteral("Tquickreport4:quickreport4")}));
    }

    void lowerCaseUctenkovaKeepsThePrinterButton() {
        testdb::resetHotel();
        writeOwnSettings(testdb::settings());
        writeLodgix(QStringLiteral("[Tisk]\nUctenkova=a\n"));
        TForm1 form(*ws_, QStringLiteral("H"));
        form.FormCreate();
        QVERIFY(!form.terminateRequested());
        QVERIFY(!form.LMDButton4->isHidden());
        QCOMPARE(ws_->uctenkova, QStringLiteral("a"));
    }

    void connectionFailure() {
        ConnectionSettings s = testdb::settings();
        s.port = 1; // nothing listens there
        writeOwnSettings(s);
        Forms forms(*ws_, QString()); // with the splash window
        QVERIFY(forms.Form1->terminateRequested());
        QCOMPARE(prompter_.messages.size(), 1);
        const Message& m = prompter_.messages.first();
        QCOMPARE(m.text, QStringLiteral("Chyba připojení k SQL serveru!"));
        QCOMPARE(m.caption, QStringLiteral("Hotel - účtování"));
        QCOMPARE(m.icon, MessageIcon::Stop);
        QCOMPARE(m.buttons, (QList<MessageButton>{{QStringLiteral("OK"), 1}}));
        QCOMPARE(m.style, QStringLiteral("MacOs"));
        QCOMPARE(forms.all().size(), 8); // the other forms are still made
        QVERIFY(!forms.Form1->splash() || !forms.Form1->splash()->isVisible());
        QVERIFY(!ws_->mshotel.isOpen());
        QVERIFY(!monitorText().contains(QStringLiteral("select pokoj")));
    }

    void failingOverviewShowsTheErrorAndSkipsTheRest() {
        testdb::resetHotel();
        testdb::exec(QStringLiteral("drop table hotel.re_zkasy"));
        writeOwnSettings(testdb::settings());
        writeLodgix(QStringLiteral("[TForm3.suiMemo3_Lines]\nItem0=Hotel\n"));
        TForm1 form(*ws_, QStringLiteral("H"));
        form.FormCreate();
        QVERIFY(!form.terminateRequested());
        QCOMPARE(prompter_.systemErrors.size(), 1);
        QVERIFY(prompter_.systemErrors.first().contains(QStringLiteral("re_zkasy")));
        QCOMPARE(ws_->Item0, QString()); // the steps after the failing one did not run
    }

    void splashStaysThreeWholeSeconds() {
        testdb::resetHotel();
        writeOwnSettings(testdb::settings());
        QElapsedTimer sinceStart;
        sinceStart.start();
        TForm1 form(*ws_, QString());
        form.FormCreate();
        QPointer<Splash> splash = form.splash();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(splash->size(), QSize(300, 200));
        form.show(); // the first showing closes the splash when it is due
        QVERIFY(sinceStart.elapsed() >= Splash::kMinimumMs);
        QVERIFY(!splash || !splash->isVisible());
        QTRY_VERIFY(!splash); // destroyed once closed
    }

    void splashWaitsFromItsStart() {
        QPointer<Splash> splash = new Splash;
        splash->start();
        bool dispatched = false;
        QTimer::singleShot(100, splash, [&] { dispatched = true; });
        splash->closeWhenDue();
        QVERIFY(splash->elapsedMs() >= Splash::kMinimumMs);
        QVERIFY(dispatched); // window messages kept flowing meanwhile
        QVERIFY(!splash->isVisible());
        QTRY_VERIFY(!splash);
    }

    void bringToFrontRestoresAMinimisedWindow() {
        TForm1 form(*ws_, QStringLiteral("H"));
        form.show();
        form.setWindowState(Qt::WindowMinimized);
        QVERIFY(form.isMinimized());
        form.bringToFront();
        QVERIFY(!form.isMinimized());
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
