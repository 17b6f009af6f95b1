// eet.ini and the binding of the fiscal library, with its test double and
// without any library.
#include "eet/EetIni.h"
#include "eet/EetLibrary.h"
#include "tests/support/EetDouble.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Binds the controls to EET_DOUBLE_DIR, the same directory EetLibrary loads the double from. What
// setAnswer or leaveNull set there is what send gets back, and callLog reads the calls the double
// received.
struct DoubleControls : EetDoubleControls {
    DoubleControls() : EetDoubleControls(QStringLiteral(EET_DOUBLE_DIR)) {}
};

// These strings reach the library as given. In the call log they fill the Odesli_EET fields in
// this order, followed by eight 0.00 fields for amounts not set here and the first-sending flag.
EetSale sale() {
    EetSale s;
    s.billNumber = QStringLiteral("26347001");
    s.saleTime = QStringLiteral("2026-12-13 10:15:07");
    s.total = QStringLiteral("1234.50");
    s.notSubjectToVat = QStringLiteral("60.00");
    s.baseHigh = QStringLiteral("100.00");
    s.vatHigh = QStringLiteral("21.00");
    s.baseLow = QStringLiteral("913.48");
    s.vatLow = QStringLiteral("137.02");
    return s;
}

} // namespace

// init removes eet.ini before each test, so a test sees the file only if it writes or copies it
// itself.
class TestEet : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void init() { QFile::remove(dir_.filePath(QStringLiteral("eet.ini"))); }

    void defaultsWithoutFile() {
        const EetSettings s = readEetIni(dir_.path());
        QCOMPARE(s.url, QStringLiteral("https://pg.eet.cz/eet/services/EETServiceSOAP/v3"));
        QCOMPARE(s.certSoubor, QStringLiteral("80194545.o78"));
        QCOMPARE(s.certHeslo, QString()); // never built into the program
        QCOMPARE(s.idProvoz, QStringLiteral("11"));
        QCOMPARE(s.idKasa, QStringLiteral("003"));
        QCOMPARE(s.dic, QStringLiteral("SU41345294"));
        QCOMPARE(s.timeout, 2000);
        QCOMPARE(s.overeni, 1);
    }

    // EET_INI_SOURCE is the eet.ini that gets installed, copied here unchanged.
    void installedFileHoldsTheUsualValues() {
        QVERIFY(QFile::copy(QStringLiteral(EET_INI_SOURCE), dir_.filePath(QStringLiteral("eet.ini"))));
        const EetSettings s = readEetIni(dir_.path());
        QCOMPARE(s.certHeslo, QStringLiteral("qzv"));
        QCOMPARE(s.url, QStringLiteral("https://pg.eet.cz/eet/services/EETServiceSOAP/v3"));
        QCOMPARE(s.idKasa, QStringLiteral("003"));
        QCOMPARE(s.timeout, 2000);
    }

    // The keys appear in mixed case and are still read, so key lookup ignores case. "5s" is not an
    // integer, so timeout keeps its default of 2000, while Overeni=0 is taken.
    void overridesAndBadIntegers() {
        writeWindowsFile(dir_.filePath(QStringLiteral("eet.ini")),
                         QStringLiteral("[EET]\nurl=https://prod.example/eet\nCERTSOUBOR=Hotel Říp.p12\n"
                                        "CertHeslo=tajné\nIdProvoz=273\nIdKasa=R1\nDIC=CZ26435451\n"
                                        "Timeout=5s\nOvereni=0\n"));
        const EetSettings s = readEetIni(dir_.path());
        QCOMPARE(s.url, QStringLiteral("https://prod.example/eet"));
        QCOMPARE(s.certSoubor, QStringLiteral("Hotel Říp.p12"));
        QCOMPARE(s.certHeslo, QStringLiteral("tajné"));
        QCOMPARE(s.idProvoz, QStringLiteral("273"));
        QCOMPARE(s.idKasa, QStringLiteral("R1"));
        QCOMPARE(s.dic, QStringLiteral("CZ26435451"));
        QCOMPARE(s.timeout, 2000);
        QCOMPARE(s.overeni, 0);
    }

    // A service that hangs must not hold the desk for as long as a typo in
    // eet.ini says.
    void timeoutIsCapped_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("used");
        QTest::newRow("usual") << "2000" << 2000;
        QTest::newRow("at the cap") << "20000" << 20000;
        QTest::newRow("a day") << "99999999" << kMaxEetTimeoutMs;
    }
    // The section here is written [eet], against [EET] above, so the section name also matches
    // regardless of case. "99999999" is replaced by kMaxEetTimeoutMs, while 20000 passes
    // unchanged.
    void timeoutIsCapped() {
        QFETCH(QString, written);
        QFETCH(int, used);
        writeWindowsFile(dir_.filePath(QStringLiteral("eet.ini")),
                         QStringLiteral("[eet]\nTimeout=") + written + u'\n');
        QCOMPARE(readEetIni(dir_.path()).timeout, used);
    }

    // The settings are the defaults with a password and a Czech certificate name set. The library
    // receives exactly three calls in order: set-up, send and stop, each with pipe-separated
    // fields. The certificate name arrives in Windows-1250, and firstSending false becomes the
    // trailing 0.
    void sendsThroughTheLibraryInOrder() {
        DoubleControls ctl;
        ctl.reset();
        ctl.setAnswer("fik-1", "bkp-1", "pkp-1", "2026-12-13T10:15:08+01:00", "2026-12-13T10:15:09+01:00",
                      "uuid-1", "");
        EetLibrary lib;
        QVERIFY2(lib.load(QStringLiteral(EET_DOUBLE_DIR)), qPrintable(lib.loadError()));
        EetSettings settings = readEetIni(dir_.path());
        settings.certHeslo = QStringLiteral("qzv");
        settings.certSoubor = QStringLiteral("Říp.p12");
        EetSale s = sale();
        s.firstSending = false;
        const EetReply r = lib.send(settings, s);
        QCOMPARE(r.fik, QStringLiteral("fik-1"));
        QCOMPARE(r.bkp, QStringLiteral("bkp-1"));
        QCOMPARE(r.pkp, QStringLiteral("pkp-1"));
        QCOMPARE(r.timeSent, QStringLiteral("2026-12-13T10:15:08+01:00"));
        QCOMPARE(r.timeAccepted, QStringLiteral("2026-12-13T10:15:09+01:00"));
        QCOMPARE(r.messageUuid, QStringLiteral("uuid-1"));
        QCOMPARE(r.error, QString());
        const QStringList calls = QString::fromLatin1(ctl.callLog()).split(u'\n');
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0], QStringLiteral("IniParam_EET|https://pg.eet.cz/eet/services/EETServiceSOAP/v3|") +
                               QString::fromLatin1("\xD8\xED"
                                                   "p.p12") // Windows-1250 bytes
                               + QStringLiteral("|qzv|11|003|SU41345294|2000|1"));
        QCOMPARE(calls[1],
                 QStringLiteral("Odesli_EET|26347001|2026-12-13 10:15:07|1234.50|60.00|100.00|21.00|"
                                "913.48|137.02|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0"));
        QCOMPARE(calls[2], QStringLiteral("Stop_EET"));
    }

    // With the double set by leaveNull(1), every reply text must come back empty but not null. The
    // log ending in "|1" and then Stop_EET shows that the default sale counts as a first sending
    // and that stop still runs.
    void nullTextsCountAsEmpty() {
        DoubleControls ctl;
        ctl.reset();
        ctl.leaveNull(1);
        EetLibrary lib;
        QVERIFY(lib.load(QStringLiteral(EET_DOUBLE_DIR)));
        const EetReply r = lib.send(readEetIni(dir_.path()), sale());
        // QString() == "" in Qt: only isNull() tells them apart.
        for (const QString* t :
             {&r.fik, &r.bkp, &r.pkp, &r.timeSent, &r.timeAccepted, &r.messageUuid, &r.error}) {
            QVERIFY(!t->isNull());
            QVERIFY(t->isEmpty());
        }
        QVERIFY(QString::fromLatin1(ctl.callLog()).endsWith(QStringLiteral("|1\nStop_EET")));
    }

    // An answer without fik keeps its other texts. The error text is converted from Windows-1250.
    void unsentAnswerKeepsItsTexts() {
        DoubleControls ctl;
        ctl.reset();
        ctl.setAnswer("", "bkp-2", "pkp-2", "t1", "", "uuid-2", "Chyba spojen\xED"); // "í" in Windows-1250
        EetLibrary lib;
        QVERIFY(lib.load(QStringLiteral(EET_DOUBLE_DIR)));
        const EetReply r = lib.send(readEetIni(dir_.path()), sale());
        QCOMPARE(r.fik, QString());
        QCOMPARE(r.bkp, QStringLiteral("bkp-2"));
        QCOMPARE(r.error, QStringLiteral("Chyba spojení"));
    }

    // When no library is found, send does not throw. It returns a reply with an empty fik and an
    // error beginning with the fixed prefix.
    void missingLibrary() {
        EetLibrary lib;
        QVERIFY(!lib.load(dir_.path()));
        QVERIFY(!lib.isLoaded());
        QVERIFY(!lib.loadError().isEmpty());
        const EetReply r = lib.send(readEetIni(dir_.path()), sale());
        QCOMPARE(r.fik, QString());
        QVERIFY(r.error.startsWith(QStringLiteral("Knihovna EET (eetdll) není načtena: ")));
    }

    // Loading must fail because of the missing entry points, and the load error names Odesli_EET.
    void libraryWithoutTheEntryPoints() {
        // Some other library under the fiscal library's name.
        EetLibrary lib;
        QVERIFY(!lib.load(QStringLiteral(EET_EMPTY_DIR)));
        QVERIFY(lib.loadError().contains(QStringLiteral("Odesli_EET")));
    }
};

// Runs the tests with a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestEet)
#include "tst_eet.moc"
