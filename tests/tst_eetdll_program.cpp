// The program with the real fiscal library beside it, as the demo runs it:
// a bill saved through the main window gets its FIK from the local EET
// service; with the service out of reach the sale stays unsent with its
// codes and the reason, and sending again at closing fills the FIK.
#include "app/OverviewModel.h"
#include "eet/eetdll/tests/LocalService.h"
#include "eet/eetdll/tests/TimeZone.h"
#include "fiscal/Registration.h"
#include "tests/support/GuiTestBase.h"
#include "tests/support/Ports.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTcpServer>
#include <QTest>

namespace {

// Lower-case hex groups of 8, 4, 4, 4 and 12 characters, the third starting with 4 and the fourth
// with 8, 9, a or b, then a two-character hex tail; both the FIK received on the first save and
// the one filled by the resend must fit this.
const QString kFik =
    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}-[0-9a-f]{2}$");

} // namespace

class TestEetdllProgram : public QObject, public GuiTestBase {
    Q_OBJECT
    LocalService service_;

    // The first column of the first row of the query, as text; each check below compares one
    // concatenated value so that a whole row can be checked in one step.
    QString one(const QString& sql) { return testdb::scalar(sql).toString(); }

    // eet.ini of the program folder, where the library lies too: the
    // program's keys and the library's CACert.
    void writeEetIni(const QString& url) {
        // Each call rewrites the whole file, and that is how the test moves the program between
        // the live service and a dead address from one save to the next; the service path is
        // appended to the given base address.
        writeWindowsFile(file(QStringLiteral("eet.ini")),
                         QStringLiteral("[eet]\nURL=%1/eet/services/EETServiceSOAP/v3\n"
                                        "CertSoubor=EET_CA1_Playground-CZ00000019.p12\nCertHeslo=eet\n"
                                        "IdProvoz=11\nIdKasa=003\nDIC=CZ00000019\nTimeout=2000\nOvereni=0\n"
                                        "CACert=sluzba-ca.crt\n")
                             .arg(url));
    }

    // Picks the overview row of the room, opens it by double click, and queues answer 1 (cash)
    // before the save button is clicked, so the payment question is answered by the queue rather
    // than by a person.
    void saveRoom(TForm1& f, const QString& room) {
        const int row = f.msnevyuc->find(QStringLiteral("pokoj"), room);
        QVERIFY2(row >= 0, qPrintable(room));
        f.ExrxDBGrid2->setCurrentIndex(f.msnevyuc->index(row, 0));
        f.suitempExrxDBGrid2DblClick();
        prompter_.answers.enqueue(1); // cash
        f.LMDButton2->click();
    }

private Q_SLOTS:
    // The time zone is set before anything reads the clock, and the local service is started once
    // for the whole class and stopped only in cleanupTestCase.
    void initTestCase() {
        useTimeZoneOfPrague();
        enterProgramFolder();
        QVERIFY2(service_.start(), qPrintable(service_.error()));
    }
    void cleanupTestCase() { service_.stop(); }

    // Each test gets a fresh workstation and hotel data, then two open charges with no bill number
    // yet: room 102 with 90 in the celkem_23 columns and pitch K12 with 400 in the celkem_5
    // columns.
    void init() {
        freshWorkstation();
        testdb::resetHotel();
        testdb::exec(QStringLiteral("insert into re_zkasy (pokoj, typ, text, celkem, celkem_5, dan_5, "
                                    "celkem_23, dan_23, celkem_0, cislouctu, "
                                    "cisloz, odda, doda, zapokoj, modul, zaloha, karta, datum) values "
                                    "('102', 'S', 'Minibar', 90, 0, 0, 90, 15.62, 0, '', 8, null, null, 0, "
                                    "'HOTEL', 0, null, '2026-03-02'),"
                                    "('K12', 'U', 'Stání', 400, 400, 19.05, 0, 0, 0, '', 9, '2026-03-02', "
                                    "'2026-03-03', 400, 'KEMP', 0, "
                                    "null, '2026-03-02')"));
        writeOwnSettings();
        // The library, the client certificate and the service's CA go into the program folder
        // under the names that writeEetIni's CertSoubor and CACert lines give, so the program
        // finds them beside itself.
        const QString library = QStringLiteral(EETDLL_FILE);
        QVERIFY(QFile::copy(library, file(QFileInfo(library).fileName())));
        QVERIFY(QFile::copy(QStringLiteral(EETDLL_TEST_DATA "/EET_CA1_Playground-CZ00000019.p12"),
                            file(QStringLiteral("EET_CA1_Playground-CZ00000019.p12"))));
        QVERIFY(QFile::copy(QStringLiteral(EETDLL_SERVICE_CERTS "/ca.crt"),
                            file(QStringLiteral("sluzba-ca.crt"))));
    }
    void cleanup() { finishTest(); }

    void saleRegisteredUnsentAndSentAgain() {
        writeEetIni(service_.httpsUrl());
        TForm1& f = start();
        // Fails with the loader's own error text if the library copied in init did not load into
        // the workstation.
        QVERIFY2(ws_->eetLib.isLoaded(), qPrintable(ws_->eetLib.loadError()));

        saveRoom(f, QStringLiteral("102"));
        const QString first = one(QStringLiteral("select cislouctu from re_zkasy where pokoj = '102'"));
        QVERIFY(!first.isEmpty());
        const QString fik = one(QStringLiteral("select fik from eet where uctenka_cislo = '%1'").arg(first));
        // The FIK comes back in the eet row that is keyed by the bill number the save gave the
        // room's charges.
        QVERIFY2(QRegularExpression(kFik).match(fik).hasMatch(), qPrintable(fik));
        // The pkp and bkp codes are pinned by length only, chyba must be empty (hence the space
        // before the first bar), and the amount is the 90 of the minibar charge.
        QCOMPARE(one(QStringLiteral(
                         "select concat(length(pkp), ' ', length(bkp), ' ', chyba, '|', dat_trzby, '|', "
                         "celk_trzba) from eet where uctenka_cislo = '%1'")
                         .arg(first)),
                 QStringLiteral("344 44 |2026-03-03 00:00:00|90"));
        // group_concat(distinct) gives a single value only when every charge row of the bill
        // carries the same FIK.
        QCOMPARE(one(QStringLiteral("select group_concat(distinct fik) from re_zkasy where cislouctu = '%1'")
                         .arg(first)),
                 fik);
        // The bill's row in pokladna carries the same FIK.
        QCOMPARE(one(QStringLiteral("select fik from pokladna where cidok = '%1'").arg(first)), fik);

        // The service out of reach: the sale keeps its codes, says why, and
        // counts as unsent.
        writeEetIni(QStringLiteral("https://127.0.0.1:%1").arg(freeLocalPort()));
        saveRoom(f, QStringLiteral("K12"));
        const QString second = one(QStringLiteral("select cislouctu from re_zkasy where pokoj = 'K12'"));
        QVERIFY(!second.isEmpty() && second != first);
        // The empty text before the first bar is the missing FIK; the codes are made anyway, and
        // the first 30 characters of chyba hold the reason.
        QCOMPARE(
            one(QStringLiteral("select concat(fik, '|', length(pkp), '|', length(bkp), '|', left(chyba, 30)) "
                               "from eet where uctenka_cislo = '%1'")
                    .arg(second)),
            QStringLiteral("|344|44|Se službou EET se nelze spojit"));
        QCOMPARE(fiscal::eet_neodeslane(*ws_), 1);

        // Reachable again: sending again at closing fills the FIK.
        writeEetIni(service_.httpsUrl());
        // Rewriting eet.ini first matters, because the resend reads the service address from the
        // file again; registered counts the sales that got a FIK in this run.
        QCOMPARE(fiscal::eet_odeslat_vse(*ws_, fiscal::directSender(*ws_)).registered, 1);
        QCOMPARE(fiscal::eet_neodeslane(*ws_), 0);
        const QString resent =
            one(QStringLiteral("select fik from eet where uctenka_cislo = '%1'").arg(second));
        QVERIFY2(QRegularExpression(kFik).match(resent).hasMatch(), qPrintable(resent));
        // After the resend prvni_zaslani is N and chyba is cleared, so the row no longer carries
        // the failure of the first attempt.
        QCOMPARE(
            one(QStringLiteral("select concat(prvni_zaslani, '|', chyba) from eet where uctenka_cislo = '%1'")
                    .arg(second)),
            QStringLiteral("N|"));
        QCOMPARE(one(QStringLiteral("select group_concat(distinct fik) from re_zkasy where cislouctu = '%1'")
                         .arg(second)),
                 resent);
    }
};

QTEST_MAIN(TestEetdllProgram)
#include "tst_eetdll_program.moc"
