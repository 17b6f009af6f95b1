// Start-up: the working-table name, the settings files, the connection and
// the main window's creation handler, against the real test server.
#include "app/Forms.h"
#include "app/OverviewModel.h"
#include "app/Startup.h"
#include "app/WorkTableName.h"
#include "app/sport.h"
#include "db/NamedLock.h"
#include "station/Styles.h"
#include "station/Workstation.h"
#include "tests/support/GuiTestBase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Each test runs in the program folder on a fresh workstation, and finishTest runs after each one;
// ws_, system_, prompter_, clock_, monitorText and the file helpers all come from GuiTestBase.
class TestStartup : public QObject, public GuiTestBase {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { enterProgramFolder(); }
    void init() { freshWorkstation(); }
    void cleanup() { finishTest(); }

    // Worked rows: "RECEPCE 1" loses its blank, is cut to six characters, "RECEPC", and gets the
    // seconds as two digits, "07". "A-B C-DEFGH" drops blanks and hyphens before the cut, giving
    // "ABCDEF" then "42". A name whose first 15 characters are all hyphens leaves nothing, which
    // becomes "_". A dot becomes "_", so "host.local" gives "host_l". A name of digits gets a
    // leading "_".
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
        // The stem is worked out from the computer name alone and the seconds are added
        // afterwards, so both steps are checked together here.
        QCOMPARE(::workTableName(workTableStem(computer), seconds), expected);
    }

    // With no computer name the stem is "_Unkno"; the time 10:15:07 gives the suffix "07", and the
    // second table's name is the first plus "_dof".
    void unreadableComputerName() {
        system_.computer.reset();
        startup::assignWorkTableName(*ws_, QTime(10, 15, 7));
        QCOMPARE(ws_->bill.pracTab, QStringLiteral("_Unkno07"));
        QCOMPARE(ws_->bill.dofTab, QStringLiteral("_Unkno07_dof"));
    }

    // Where the connection comes from: trask.INI, then lodgix.ini over it
    // key by key; names in any case; no file at all gives the defaults.
    void connectionSettings_data() {
        // A null string means the file is not written at all, which is not the same as an empty
        // file.
        QTest::addColumn<QString>("own");    // trask.INI, null: no file
        QTest::addColumn<QString>("lodgix"); // lodgix.ini, null: no file
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("uctenkova");
        QTest::newRow("no files: defaults")
            << QString() << QString() << QStringLiteral("localhost") << QStringLiteral("root") << QString()
            << 3306 << QStringLiteral("N");
        QTest::newRow("own file alone")
            << QStringLiteral("[mysql]\nip=db.hotel\nUSER=recepce\npassword=tajné\nPort=3310\n") << QString()
            << QStringLiteral("db.hotel") << QStringLiteral("recepce") << QStringLiteral("tajné") << 3310
            << QStringLiteral("N");
        // The own file sets port 3310 and lodgix.ini sets none, yet the result is 3306. When
        // lodgix.ini exists, its missing port goes back to the default, while its missing user and
        // password keep the own file's values.
        QTest::newRow("lodgix without a port gives 3306")
            << QStringLiteral("[MySQL]\nIP=own\nUser=ownuser\nPassword=ownpw\nPort=3310\n")
            << QStringLiteral("[MySql]\nIP=suite\n[Tisk]\nUctenkova=a\n") << QStringLiteral("suite")
            << QStringLiteral("ownuser") << QStringLiteral("ownpw") << 3306 << QStringLiteral("a");
        // Each value from lodgix.ini replaces the own one, whatever the case of the section name
        // ("MYSQL") and of the keys.
        QTest::newRow("lodgix overrides everything")
            << QStringLiteral("[MySQL]\nIP=own\nPort=3310\n")
            << QStringLiteral("[MYSQL]\nip=suite\nuser=hotel\nPASSWORD=heslo\nport=3320\n")
            << QStringLiteral("suite") << QStringLiteral("hotel") << QStringLiteral("heslo") << 3320
            << QStringLiteral("N");
    }
    void connectionSettings() {
        QFETCH(QString, own);
        QFETCH(QString, lodgix);
        // A file whose name differs in case is not the program's own.
        writeWindowsFile(file(QStringLiteral("trask.ini")),
                         QStringLiteral("[MySQL]\nIP=wrong\nUser=wrong\nPort=3999\n"));
        if (!own.isNull())
            writeWindowsFile(file(QStringLiteral("trask.INI")), own);
        if (!lodgix.isNull())
            writeWindowsFile(file(QStringLiteral("lodgix.ini")), lodgix);
        // Besides returning the connection values, the call also fills ws_->settings.uctenkova
        // from the [Tisk] section, checked below.
        const ConnectionSettings s = startup::readConnectionSettings(*ws_);
        QTEST(s.host, "host");
        QTEST(s.user, "user");
        QTEST(s.password, "password");
        QTEST(s.port, "port");
        QTEST(ws_->settings.uctenkova, "uctenkova");
        // The database name is taken from the run settings, whose default is "hotel", not from
        // either file.
        QCOMPARE(s.database, ws_->settings.database); // not from the files
        QCOMPARE(RunSettings().database, QStringLiteral("hotel"));
    }

    // The style name must match exactly: "winxp" in lower case and the unknown "Aqua" both fall
    // back to MacOS.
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
        // Only the UIStyle key of the [TForm1] section is written, so the style comes from it
        // alone.
        writeWindowsFile(file(QStringLiteral("lodgix.ini")),
                         QStringLiteral("[TForm1]\nsuiThemeManager1_UIStyle=") + value + u'\n');
        startup::readIdentityAndLook(*ws_);
        QCOMPARE(int(ws_->settings.uiStyle), style);
    }

    // The five built-in styles must give five different sheets. A theme file's text is used as it
    // stands, and a theme file that does not exist falls back to the MacOS sheet.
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
        // A device or a huge file is not read at all.
        QFile huge(file(QStringLiteral("huge.qss")));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // The file is one byte over kThemeFileLimit, so it is refused on its size and the MacOS
        // sheet comes back.
        QVERIFY(huge.resize(kThemeFileLimit + 1));
        huge.close();
        QCOMPARE(styleSheet(UiStyle::FromThemeFile, huge.fileName()), styleSheet(UiStyle::MacOS, QString()));
        // The device case runs only where /dev/zero exists; that device never reaches an end of
        // file, so it must be refused without being read.
        if (QFile::exists(QStringLiteral("/dev/zero")))
            QCOMPARE(styleSheet(UiStyle::FromThemeFile, QStringLiteral("/dev/zero")),
                     styleSheet(UiStyle::MacOS, QString()));
    }

    // Sections and keys match in any case: TForm3 and tform3, Item0, item1 and ITEM2. The stale
    // Item4 is overwritten. The theme file name is resolved inside the program folder. With no
    // UIStyle key, the style stays MacOS.
    void identityTexts() {
        writeWindowsFile(
            file(QStringLiteral("lodgix.ini")),
            QStringLiteral("[TForm3.suiMemo3_Lines]\nItem0=Hotel Na Vyhlídce\nitem1=Horní 15\n"
                           "ITEM2=588 56 Telč\nItem3=tel. 567 213 444\nItem4=recepce@example.cz\n"
                           "[tform3]\nsuiEdit7_Text=26435451\nsuiEdit8_Text=CZ26435451\n"
                           "suiEdit9_Text=Zapsáno v OR u KS v Brně\n"
                           "[TForm1]\nsuiFileTheme1_ThemeFile=modre.qss\n"));
        ws_->identity.Item4 = QStringLiteral("stale");
        startup::readIdentityAndLook(*ws_);
        QCOMPARE(ws_->identity.Item0, QStringLiteral("Hotel Na Vyhlídce"));
        QCOMPARE(ws_->identity.Item1, QStringLiteral("Horní 15"));
        QCOMPARE(ws_->identity.Item2, QStringLiteral("588 56 Telč"));
        QCOMPARE(ws_->identity.Item3, QStringLiteral("tel. 567 213 444"));
        QCOMPARE(ws_->identity.Item4, QStringLiteral("recepce@example.cz"));
        QCOMPARE(ws_->identity.suiEdit7_Text, QStringLiteral("26435451"));
        QCOMPARE(ws_->identity.suiEdit8_Text, QStringLiteral("CZ26435451"));
        QCOMPARE(ws_->identity.suiEdit9_Text, QStringLiteral("Zapsáno v OR u KS v Brně"));
        QCOMPARE(ws_->settings.themeFile, file(QStringLiteral("modre.qss")));
        QCOMPARE(ws_->settings.uiStyle, UiStyle::MacOS);
    }

    // Without lodgix.ini the identity texts are emptied, not left at their earlier values.
    void identityTextsClearedWithoutLodgix() {
        ws_->identity.Item0 = QStringLiteral("stale");
        ws_->identity.suiEdit9_Text = QStringLiteral("stale");
        startup::readIdentityAndLook(*ws_);
        QCOMPARE(ws_->identity.Item0, QString());
        QCOMPARE(ws_->identity.suiEdit9_Text, QString());
        QCOMPARE(ws_->settings.uiStyle, UiStyle::MacOS);
    }

    // A second connection holds the named locks for the names at seconds 59 and 00. Starting at
    // 10:15:59, connect skips RECEPC59, wraps round to RECEPC00, finds it held too, and takes
    // RECEPC01.
    void busyWorkTableNameTakesTheNextSeconds() {
        testdb::resetHotel();
        Connection other(QStringLiteral("other"), nullptr);
        QString error;
        QVERIFY2(other.open(testdb::settings(), &error), qPrintable(error));
        QVERIFY(namedlock::tryTake(
            other, startup::workTableLockName(testdb::databaseName(), QStringLiteral("RECEPC59"))));
        QVERIFY(namedlock::tryTake(
            other, startup::workTableLockName(testdb::databaseName(), QStringLiteral("RECEPC00"))));

        startup::assignWorkTableName(*ws_, QTime(10, 15, 59));
        // Taking a free work-table name happens during connect, so both table names are known only
        // after it.
        QCOMPARE(startup::connect(*ws_, testdb::settings()).result, startup::ConnectResult::Connected);
        QCOMPARE(ws_->bill.pracTab, QStringLiteral("RECEPC01"));
        QCOMPARE(ws_->bill.dofTab, QStringLiteral("RECEPC01_dof"));
        // The name is held for the whole run.
        QVERIFY(!namedlock::tryTake(
            other, startup::workTableLockName(testdb::databaseName(), QStringLiteral("RECEPC01"))));
        ws_->mshotel.close();
        // The server lets go of it once it has handled the disconnection.
        QTRY_VERIFY(namedlock::tryTake(
            other, startup::workTableLockName(testdb::databaseName(), QStringLiteral("RECEPC01"))));
    }

    // Three charges: room 101 has no bill number and is open, while 102 and 103 carry bill
    // numbers. The window should list two saved bills, with the last one current, and one open
    // room.
    void startAgainstTheServer() {
        testdb::resetHotel();
        testdb::exec(
            QStringLiteral("insert into re_zkasy (pokoj, text, celkem, cislouctu, datumuctu, cisloz) "
                           "values ('101', 'a', 10, '', null, 1), ('102', 'b', 20, '26001001', "
                           "'2026-01-01', 2), ('103', 'c', 30, '26001002', '2026-01-01', 3)"));
        writeOwnSettings(testdb::settings());
        writeLodgix(QStringLiteral("[Tisk]\nUctenkova=A\n[TForm1]\nsuiThemeManager1_UIStyle=DeepBlue\n"
                                   "[TForm3.suiMemo3_Lines]\nItem0=Hotel Na Vyhlídce\n"));
        // The argument "H" starts without the splash window, as the checks below confirm.
        Forms forms(*ws_, StartArgument::parse(QStringLiteral("H")));
        TForm1& form = forms.main();
        QVERIFY(!form.terminateRequested());
        QVERIFY(prompter_.messages.isEmpty());
        QVERIFY(!form.splash());
        // Uctenkova "A" in upper case hides the printer button; the next test keeps it visible
        // with "a".
        QVERIFY(form.LMDButton4->isHidden());
        QCOMPARE(ws_->settings.uiStyle, UiStyle::DeepBlue);
        QCOMPARE(qApp->styleSheet(), styleSheet(UiStyle::DeepBlue, QString()));
        QCOMPARE(ws_->identity.Item0, QStringLiteral("Hotel Na Vyhlídce"));
        QCOMPARE(form.msvyuc->rowCount(), 2);
        QCOMPARE(form.ExrxDBGrid1->currentIndex().row(), 1);
        QCOMPARE(form.msnevyuc->rowCount(), 1);
        QCOMPARE(form.ExrxDBGrid2->currentIndex().row(), 0);

        // The connection must have been opened with compression, as the server's own status
        // reports.
        QSqlQuery q = ws_->mshotel.select(QStringLiteral("show status like 'Compression'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("ON"));

        // The monitor trace must hold both overview statements and never the password. It must
        // also hold exactly one event per CRLF-ended line, each with " cat: " in it.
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

    // Only the upper-case "A" hides the button: "a" leaves it visible, and the value is kept
    // exactly as written.
    void lowerCaseUctenkovaKeepsThePrinterButton() {
        testdb::resetHotel();
        writeOwnSettings(testdb::settings());
        writeLodgix(QStringLiteral("[Tisk]\nUctenkova=a\n"));
        // FormCreate is called on a lone TForm1 here, without the Forms set that builds the other
        // windows.
        TForm1 form(*ws_, StartArgument::parse(QStringLiteral("H")));
        form.FormCreate();
        QVERIFY(!form.terminateRequested());
        QVERIFY(!form.LMDButton4->isHidden());
        QCOMPARE(ws_->settings.uctenkova, QStringLiteral("a"));
    }

    // Nothing listens on port 1, so connecting fails. The clerk must get one message with the
    // connection-error heading, the program's caption, a stop icon and a single OK button whose
    // value is 1.
    void connectionFailure() {
        ConnectionSettings s = testdb::settings();
        s.port = 1; // nothing listens there
        writeOwnSettings(s);
        prompter_.expectMessages(1);
        Forms forms(*ws_, StartArgument::parse(QString())); // with the splash window
        QVERIFY(forms.main().terminateRequested());
        QCOMPARE(prompter_.messages.size(), 1);
        const Message& m = prompter_.messages.first();
        QVERIFY2(m.text.startsWith(QStringLiteral("Chyba připojení k SQL serveru!\n"
                                                  "Databázový server není dostupný: ")),
                 qPrintable(m.text));
        QCOMPARE(m.caption, QStringLiteral("Hotel - účtování"));
        QCOMPARE(m.icon, MessageIcon::Stop);
        QCOMPARE(m.buttons, (QList<MessageButton>{{QStringLiteral("OK"), 1}}));
        // Even after the failure all eight forms exist, the splash is hidden or gone, the
        // connection stays closed, and no overview statement is sent.
        QCOMPARE(forms.all().size(), 8); // the other forms are still made
        QVERIFY(!forms.main().splash() || !forms.main().splash()->isVisible());
        QVERIFY(!ws_->mshotel.isOpen());
        QVERIFY(!monitorText().contains(QStringLiteral("select pokoj")));
    }

    // The reason under the message tells the clerk what to fix.
    void connectionFailureReasons_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong password") << QStringLiteral("spatne") << QString()
                                        << QStringLiteral("Chybné jméno nebo heslo k databázi: ");
        QTest::newRow("no database") << QString() << QStringLiteral("hotel_missing_here")
                                     << QStringLiteral("Databáze hotel na serveru neexistuje: ");
    }
    // An empty column keeps the test server's value. The message's second line must begin with the
    // expected reason and must not include the real password.
    void connectionFailureReasons() {
        QFETCH(QString, password);
        QFETCH(QString, database);
        QFETCH(QString, reason);
        ConnectionSettings s = testdb::settings();
        if (!password.isEmpty())
            s.password = password;
        // The database name goes into the run settings, not the written file, since the files
        // never set it.
        if (!database.isEmpty())
            ws_->settings.database = database;
        writeOwnSettings(s);
        prompter_.expectMessages(1);
        TForm1 form(*ws_, StartArgument::parse(QStringLiteral("H")));
        form.FormCreate();
        QVERIFY(form.terminateRequested());
        const QStringList lines = prompter_.messages.last().text.split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("Chyba připojení k SQL serveru!"));
        QVERIFY2(lines.value(1).startsWith(reason), qPrintable(lines.value(1)));
        QVERIFY(!lines.value(1).contains(testdb::settings().password));
    }

    // A port no server can have gives the default, and the trace says so.
    void portOutsideTheRangeGivesTheDefault_data() {
        QTest::addColumn<QString>("port");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("too large") << QStringLiteral("70000");
        QTest::newRow("negative") << QStringLiteral("-5");
    }
    // Each out-of-range port in trask.INI gives 3306. The connect with a one-second timeout is
    // there only to get the address into the trace, quickly, whether it succeeds or not.
    void portOutsideTheRangeGivesTheDefault() {
        QFETCH(QString, port);
        writeWindowsFile(file(QStringLiteral("trask.INI")),
                         QStringLiteral("[MySQL]\nIP=127.0.0.1\nPort=") + port + u'\n');
        const ConnectionSettings s = startup::readConnectionSettings(*ws_);
        QCOMPARE(s.port, 3306);
        ConnectionSettings quick = s;
        quick.connectTimeoutSeconds = 1;
        ws_->mshotel.open(quick, nullptr);
        QVERIFY(monitorText().contains(QStringLiteral(" ON 127.0.0.1:3306")));
    }

    // Notepad writes a byte-order mark before the first section.
    void settingsFileWithByteOrderMark() {
        // The bytes are written raw, so the byte-order mark and the CRLF line ends reach the
        // reader exactly as given.
        QFile f(file(QStringLiteral("lodgix.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF[MySql]\r\nIP=suite\r\n[TForm3.suiMemo3_Lines]\r\nItem0=Hotel U Lípy\r\n");
        f.close();
        QCOMPARE(startup::readConnectionSettings(*ws_).host, QStringLiteral("suite"));
        startup::readIdentityAndLook(*ws_);
        QCOMPARE(ws_->identity.Item0, QStringLiteral("Hotel U Lípy"));
    }

    // Dropping re_zkasy makes the overview query fail after a good connection. The window is not
    // closed, and the message names the table but leaves the statement to the trace. The identity
    // stays empty, so reading it comes after the overview in start-up and is skipped.
    void failingOverviewShowsTheErrorAndSkipsTheRest() {
        testdb::resetHotel();
        testdb::exec(QStringLiteral("drop table re_zkasy"));
        writeOwnSettings(testdb::settings());
        writeLodgix(QStringLiteral("[TForm3.suiMemo3_Lines]\nItem0=Hotel\n"));
        prompter_.expectMessages(1);
        TForm1 form(*ws_, StartArgument::parse(QStringLiteral("H")));
        form.FormCreate();
        QVERIFY(!form.terminateRequested());
        const Message& m = prompter_.messages.last();
        QVERIFY2(m.text.startsWith(QStringLiteral("Chyba při práci s databází:\n")), qPrintable(m.text));
        QVERIFY(m.text.contains(QStringLiteral("re_zkasy")));
        QVERIFY(!m.text.contains(QStringLiteral("select pokoj"))); // the statement goes to the trace only
        QVERIFY(monitorText().contains(QStringLiteral("select pokoj")));
        QCOMPARE(m.caption, QStringLiteral("Hotel - účtování"));
        QCOMPARE(ws_->identity.Item0, QString()); // the steps after the failing one did not run
    }

    // An empty argument gives a splash of 300×200 that deletes itself on close. clock_ moves only
    // when advanced: at 1000 + 1999 ms the splash still shows, and at exactly 3000 ms from its
    // start it closes. The QPointer becomes null only after the deferred deletion runs, hence
    // QTRY_VERIFY.
    void splashStaysThreeWholeSeconds() {
        testdb::resetHotel();
        writeOwnSettings(testdb::settings());
        TForm1 form(*ws_, StartArgument::parse(QString()));
        form.FormCreate();
        QPointer<Splash> splash = form.splash();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(splash->size(), QSize(300, 200));
        clock_.advance(1000); // the connection took a second
        form.show();          // the first showing returns at once ...
        QVERIFY(form.isVisible());
        QVERIFY(splash && splash->isVisible());
        clock_.advance(1999);
        QVERIFY(splash && splash->isVisible());
        clock_.advance(1); // ... and the splash closes three seconds after its start
        QVERIFY(!splash || !splash->isVisible());
        QTRY_VERIFY(!splash); // destroyed once closed
    }

    // When the minimum time has already passed, closeWhenDue closes the splash at once and leaves
    // no timer waiting on the clock.
    void splashOverdueClosesAtOnce() {
        QPointer<Splash> splash = new Splash(clock_);
        splash->start();
        clock_.advance(Splash::kMinimumMs + 500);
        QCOMPARE(splash->elapsedMs(), Splash::kMinimumMs + 500);
        splash->closeWhenDue();
        QVERIFY(!splash || !splash->isVisible());
        QCOMPARE(clock_.pendingCount(), size_t(0));
        QTRY_VERIFY(!splash);
    }

    // bringToFront must restore a minimised window, not only show it.
    void bringToFrontRestoresAMinimisedWindow() {
        TForm1 form(*ws_, StartArgument::parse(QStringLiteral("H")));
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
