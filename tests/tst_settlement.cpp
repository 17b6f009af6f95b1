// Saving a bill, registering its sale, sending again and closing, through
// the main window, with the fiscal library's test double.
#include "app/OverviewModel.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "fiscal/Registration.h"
#include "settlement/Save.h"
#include "tests/support/EetDouble.h"
#include "tests/support/GuiTestBase.h"
#include "widgets/DateEdit.h"
#include "workspace/Editing.h"
#include "workspace/Opening.h"
#include "workspace/Unit3.h"
#include "workspace/WorkTableModel.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>

// Drives bill saving through the main window and the settlement functions against the shared test
// database. Each test starts from init's fixture of five open charges (three for room 101, one for
// 102, one for K12) and a double that answers every registration with the fik-1 codes.
class TestSettlement : public QObject, public GuiTestBase {
    Q_OBJECT
    std::unique_ptr<EetDoubleControls> eet_;
    // Built anew by startFor for each test and handed to the window through setForms; cleanup
    // resets it before finishTest, so no window from the last test still points at it.
    std::unique_ptr<Tdetail> detail_;

    // Starts the main window with the given argument ("H" unless a test passes a room), then loads
    // the fiscal test double and wires a fresh Tdetail into the window. A double that fails to
    // load ends the whole run through qFatal, since every save would then take the no-library
    // path.
    TForm1& startFor(const QString& argument = QStringLiteral("H")) {
        TForm1& f = start(argument);
        if (!ws_->eetLib.load(QStringLiteral(EET_DOUBLE_DIR)))
            qFatal("the test double did not load");
        detail_ = std::make_unique<Tdetail>(*ws_);
        FormRefs refs;
        refs.detail = detail_.get();
        f.setForms(refs);
        return f;
    }
    // "Uložit účet", answering the payment question (1 cash, 2 card).
    void saveAnswering(TForm1& f, int payment) {
        // The answer is queued before the click, so the payment question that the save asks finds
        // it waiting: 1 is cash, 2 is card.
        prompter_.answers.enqueue(payment);
        // The save runs inside this click; when it returns, the rows, the journal and the
        // registration can be checked at once.
        f.LMDButton2->click();
    }
    // A second workstation on the same database, driven through the
    // operations as its own window would.
    struct Station {
        // Its own prompter, modal runner, system info and clock keep this station's questions and
        // time apart from the test's prompter_ and clock_.
        ScriptedPrompter prompter;
        ScriptedModalRunner modal;
        FakeSystemInfo system;
        ManualClock clock;
        // Declared after the seams it is built from, so those members already exist when ws takes
        // them in the constructor; reordering the fields would hand it members that are not yet
        // constructed.
        Workstation ws;
        explicit Station(const QString& dir)
            : ws(dir, QStringLiteral("trask"), Seams{prompter, modal, system, clock, nullptr}) {
            // A working table of its own name, so it never shares the main workstation's;
            // rivalCorrectionIsKept edits STANICE_B directly to stand in for this station's
            // editing.
            ws.bill.pracTab = QStringLiteral("STANICE_B");
            // A station that cannot reach the database ends the run rather than letting later
            // checks fail for an unrelated reason.
            if (!ws.mshotel.open(testdb::settings(), nullptr))
                qFatal("the second workstation cannot connect");
        }
        // Saves whatever its working table holds: prepare, then save, with a sender that returns
        // an empty EetReply, so this station never touches the test double or its log.
        settlement::Saved save(bool card) {
            // Only the card choice comes first and the station's own clock time last; the other
            // fields are left empty.
            const settlement::SaveRequest request{card, {}, {}, QString(), clock.now()};
            return settlement::save(ws, *settlement::prepare(ws, request), request,
                                    [](const EetSettings&, const EetSale&) { return EetReply{}; });
        }
    };
    // A row added while editing, as the working table's insert leaves it.
    void addRowTo(const QString& table, const QString& text, double amount) {
        // Both the table name and the text are formatted into the SQL; the second arg call fills
        // both %3 places, so celkem and celkem_0 hold the same amount. The row belongs to room
        // 101, guest 7 and the HOTEL module and is marked puvodni 'N', as an added row is.
        testdb::exec(
            QStringLiteral(
                "insert into %1 (pokoj, typ, text, celkem, celkem_0, cisloz, modul, zaloha, puvodni) "
                "values ('101', 'P', '%2', %3, %3, 7, 'HOTEL', 500, 'N')")
                .arg(table, text)
                .arg(amount));
    }
    // The first column of the first row as text, for comparing whole rows joined with concat.
    QString one(const QString& sql) { return testdb::scalar(sql).toString(); }
    int count(const QString& sql) { return testdb::scalar(sql).toInt(); }
    // A fingerprint of everything a save writes: the re_zkasy count, its total and bill numbers in
    // ident order, then the journal count and the registration count. With init's charges alone it
    // reads 5:3255:,,,,|0|0. Equal fingerprints before and after a refused save show that nothing
    // was written.
    QString state() {
        return one(QStringLiteral("select concat(count(*), ':', coalesce(sum(celkem), 0), ':', "
                                  "coalesce(group_concat(cislouctu order by ident), '')) from re_zkasy")) +
               u'|' + one(QStringLiteral("select count(*) from pokladna")) + u'|' +
               one(QStringLiteral("select count(*) from eet"));
    }

private Q_SLOTS:
    void initTestCase() {
        enterProgramFolder();
        // The double's controls live for the whole run and are only reset between tests, so the
        // library stays in one place for every startFor.
        eet_ = std::make_unique<EetDoubleControls>(QStringLiteral(EET_DOUBLE_DIR));
    }
    void cleanupTestCase() { eet_.reset(); }
    void init() {
        freshWorkstation();
        // The reset clears the double's log and answer before the default answer is set; tests
        // that need other codes call setAnswer again.
        eet_->reset();
        eet_->setAnswer("fik-1", "BKP-1", "PKP-1", "2026-03-03T10:15:31+01:00", "2026-03-03T10:15:32+01:00",
                        "uuid-1", "");
        // Room 101 holds accommodation 2400 (2285.71 plus 114.29 tax in the reduced band), dinner
        // 305 (252.07 plus 52.93) and a 60 fee with no tax, each with a 500 deposit in zaloha. All
        // five rows have an empty cislouctu, which marks them open.
        testdb::resetHotel();
        testdb::exec(QStringLiteral(
            "insert into re_zkasy (pokoj, typ, text, celkem, celkem_5, dan_5, celkem_23, dan_23, celkem_0, "
            "cislouctu, "
            "cisloz, odda, doda, zapokoj, modul, zaloha, karta, datum) values "
            "('101', 'U', 'Ubytování', 2400, 2400, 114.29, 0, 0, 0, '', 7, '2026-03-01', '2026-03-04', 800, "
            "'HOTEL', 500, 'A', '2026-03-01'),"
            "('101', 'R', 'Večeře', 305, 0, 0, 305, 52.93, 0, '', 7, null, null, 0, 'HOTEL', 500, null, "
            "null),"
            "('101', 'M', 'Poplatek', 60, 0, 0, 0, 0, 60, '', 7, null, null, 0, 'HOTEL', 500, null, "
            "'2026-03-02'),"
            "('102', 'S', 'Minibar', 90, 0, 0, 90, 15.62, 0, '', 8, null, null, 0, 'HOTEL', 0, null, "
            "'2026-03-02'),"
            "('K12', 'U', 'Stání', 400, 400, 19.05, 0, 0, 0, '', 9, '2026-03-02', '2026-03-03', 400, 'KEMP', "
            "0, "
            "null, '2026-03-02')"));
        // The registration settings file goes into the program folder before the window starts.
        QFile::copy(QStringLiteral(EET_INI_SOURCE), file(QStringLiteral("eet.ini")));
        writeOwnSettings();
    }
    void cleanup() {
        // Reset before finishTest, so the detail form does not outlive the workstation it was
        // built on.
        detail_.reset();
        finishTest();
    }

    // A new bill: number, stamps, the room's charges moved, the journal row,
    // the registration with the codes, the lists and the working table.
    void savingANewBill() {
        // The first save of the day on 2026-03-03, which takes the series' first number, 26062001.
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("101"));
        f.DateEdit1->setDate(QDate(2026, 3, 1));
        f.DateEdit2->setDate(QDate(2026, 3, 4));
        f.MaskEdit1->setText(QStringLiteral("800"));
        saveAnswering(f, 1);
        // The question names the payment stored so far: the fixture's accommodation row has karta
        // 'A', shown as card, even though the answer given is cash.
        QCOMPARE(prompter_.messages.last().text,
                 QStringLiteral("Placeno hotově nebo kartou (nastaveno: kartou)?"));
        QCOMPARE(prompter_.messages.last().caption, QStringLiteral("Typ platby"));

        // A single distinct row shows that all three charges of room 101 carry the same number,
        // date, stay, card flag N (cash) and the 800 typed as the nightly price.
        QCOMPARE(
            one(QStringLiteral("select group_concat(distinct concat(cislouctu, ' ', cisloz, ' ', datumuctu, "
                               "' ', odda, ' ', doda, ' ', karta, ' ', pokoj, ' ', zapokoj, ' ', rada2)) "
                               "from re_zkasy where pokoj = '101'")),
            QStringLiteral(
                "26062001 7 2026-03-03 00:00:00 2026-03-01 00:00:00 2026-03-04 00:00:00 N 101 800 0"));
        // Every row of the bill has a date after saving; the dinner row had none in the fixture.
        QCOMPARE(count(QStringLiteral(
                     "select count(*) from re_zkasy where cislouctu = '26062001' and datum is null")),
                 0);
        // The journal amount 2265 is the 2765 total less the 500 deposit the rows carry; the time
        // 10:15:30 comes from the manual clock.
        QCOMPARE(
            one(QStringLiteral(
                "select concat(typ, '|', text, '|', pohyb, '|', datum, '|', kc, '|', castka, '|', "
                "zkratka, '|', platba, '|', poradovec, '|', cidok, '|', pokdoklad, '|', rada2, "
                "'|', eet, '|', fik, '|', kasa_prov_rez) from pokladna")),
            QStringLiteral("UB|Ubytování účet: 26062001|P|2026-03-03 10:15:30|2265|2265||HOTOVĚ|26062001|"
                           "26062001|P26062001|0|A|fik-1|003/11/běžný režim"));
        QCOMPARE(
            one(QStringLiteral("select group_concat(distinct concat(fik, ' ', pkp, ' ', bkp)) from re_zkasy "
                               "where cislouctu = '26062001'")),
            QStringLiteral("fik-1 PKP-1 BKP-1"));
        // The registration splits the 2765 total by band: 60 untaxed, 252.07 plus 52.93 for the
        // dinner, 2285.71 plus 114.29 for the accommodation, adding up to 305 and 2400.
        QCOMPARE(one(QStringLiteral(
                     "select concat(idkasa, '|', idprovoz, '|', uuid_zpravy, '|', prvni_zaslani, '|', "
                     "uctenka_cislo, '|', dat_trzby, '|', celk_trzba, '|', zakl_nepodl_dph, '|', "
                     "zakl_dan1, '|', dan1, '|', zakl_dan2_sniz1, '|', dan2_sniz1, '|', chyba) from eet")),
                 QStringLiteral(
                     "003|11|uuid-1|A|26062001|2026-03-03 00:00:00|2765|60|252.07|52.93|2285.71|114.29|"));
        // The trailing 1 in the library call goes with the registration row's prvni_zaslani 'A'
        // checked above.
        QVERIFY2(eet_->log().contains(
                     QStringLiteral("Odesli_EET|26062001|2026-03-03 00:00:00|2765|60|252.07|52.93|"
                                    "2285.71|114.29|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|1")),
                 qPrintable(eet_->log()));
        QCOMPARE(ws_->bill.posledniUcet, QStringLiteral("26062001"));

        // The room leaves the open list, the bill is listed; the working table
        // holds the saved bill with its codes.
        QCOMPARE(f.msnevyuc->find(QStringLiteral("pokoj"), QStringLiteral("101")), -1);
        QVERIFY(f.msvyuc->find(QStringLiteral("cislouctu"), QStringLiteral("26062001")) >= 0);
        // Three rows with puvodni 'A' and the double's BKP code: the working table was reloaded
        // from the saved bill.
        QCOMPARE(count(QStringLiteral("select count(*) from ") + ws_->bill.pracTab +
                       QStringLiteral(" where puvodni = 'A' and bkp = 'BKP-1'")),
                 3);
        // Only the three rows of room 101 count as loaded; those of the other rooms stay out.
        QCOMPARE(ws_->bill.loadedIdents.size(), 3);
        QCOMPARE(f.LMDLabelFill1->text(), QStringLiteral("2765.00 Kč"));
    }

    // Pressed again: the same number and date, a new journal row with the
    // new payment, no second registration.
    void savingAgain() {
        // Saves the same bill twice, an hour apart, with the payment changed from cash to card.
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("101"));
        saveAnswering(f, 1);
        clock_.advance(3600 * 1000);
        saveAnswering(f, 2);
        // The question now names cash, because the first save stored cash.
        QCOMPARE(prompter_.messages.last().text,
                 QStringLiteral("Placeno hotově nebo kartou (nastaveno: hotově)?"));
        QCOMPARE(
            one(QStringLiteral("select group_concat(distinct concat(cislouctu, ' ', datumuctu, ' ', karta)) "
                               "from re_zkasy where pokoj = '101'")),
            QStringLiteral("26062001 2026-03-03 00:00:00 A"));
        // One journal row, carrying the later time and the new payment: the second save replaced
        // the first journal row instead of adding one.
        QCOMPARE(
            one(QStringLiteral("select group_concat(concat(platba, ' ', datum, ' ', cidok)) from pokladna")),
            QStringLiteral("KARTOU 2026-03-03 11:15:30 26062001"));
        // The bill was registered once, both in the table and in the library's log.
        QCOMPARE(count(QStringLiteral("select count(*) from eet")), 1);
        QCOMPARE(eet_->log().count(QStringLiteral("Odesli_EET")), 1);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = '26062001'")), 3);

        // Reopened from the overview and saved: still one registration.
        openBillOf(f, QStringLiteral("26062001"));
        // A bill reopened from the overview and saved again neither registers again nor doubles
        // its rows.
        saveAnswering(f, 2);
        QCOMPARE(count(QStringLiteral("select count(*) from eet")), 1);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = '26062001'")), 3);
    }

    // The bill-number rule, the series shared with every eight-digit journal
    // document of the day.
    void billNumbers_data() {
        // Existing journal numbers, separated by commas, and the number the next bill must take.
        QTest::addColumn<QString>("journal");
        QTest::addColumn<qint64>("next");
        QTest::newRow("first of the day") << "" << qint64(26062001);
        // 2606200 has seven digits and 260620099 nine, so only 26062007 counts and the next bill
        // is 26062008.
        QTest::newRow("after another module's document") << "26062007,2606200,260620099" << qint64(26062008);
        QTest::newRow("yesterday's do not count") << "26061050" << qint64(26062001);
        // 26062999 is followed by 26063000: the count runs over into the digits before it instead
        // of wrapping back.
        QTest::newRow("999 carries into the day") << "26062999" << qint64(26063000);
    }
    void billNumbers() {
        QFETCH(QString, journal);
        QFETCH(qint64, next);
        // Each number becomes a journal row of another module (typ XX), which the bill series must
        // still respect.
        for (const QString& n : journal.split(u',', Qt::SkipEmptyParts))
            testdb::exec(QStringLiteral("insert into pokladna (typ, cidok) values ('XX', %1)").arg(n));
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("102"));
        saveAnswering(f, 1);
        QCOMPARE(one(QStringLiteral("select cislouctu from re_zkasy where pokoj = '102'")),
                 QString::number(next));
        QCOMPARE(ws_->bill.posledniUcet, QString::number(next));
    }

    // A statement refused in the middle: nothing of the save stays.
    void refusedStatementLeavesEverythingAsItWas() {
        // A save that fails partway through, with the journal refusing its insert, must leave
        // every table as before.
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("101"));
        const QString before = state();
        // The working table's bill numbers and puvodni flags, to show that the failed save did not
        // mark its rows as saved.
        const QString table =
            one(QStringLiteral("select group_concat(concat(cislouctu, puvodni)) from ") + ws_->bill.pracTab);
        // The trigger fails each journal insert with SQLSTATE 45000 and a text of its own; that
        // text must reach the clerk.
        testdb::exec(QStringLiteral("create trigger refuse_journal before insert on pokladna for each row "
                                    "signal sqlstate '45000' set message_text = 'pokladna je uzavrena'"));
        prompter_.expectMessages(1); // the reason
        saveAnswering(f, 1);
        QVERIFY2(prompter_.messages.last().text.contains(QStringLiteral("pokladna je uzavrena")),
                 qPrintable(prompter_.messages.last().text));
        QCOMPARE(state(), before);
        QCOMPARE(
            one(QStringLiteral("select group_concat(concat(cislouctu, puvodni)) from ") + ws_->bill.pracTab),
            table);
        QVERIFY(f.msnevyuc->find(QStringLiteral("pokoj"), QStringLiteral("101")) >= 0);
        // No last-bill number is recorded and the double's log stays empty, so nothing was
        // registered for the failed save.
        QCOMPARE(ws_->bill.posledniUcet, QString());
        QCOMPARE(eet_->log(), QString());
        // Once the journal takes rows again, the same bill saves.
        testdb::exec(QStringLiteral("drop trigger refuse_journal"));
        saveAnswering(f, 1);
        // Once the trigger is gone the same bill saves as 26062001, so the refused try used up no
        // number.
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = '26062001'")), 3);
    }

    // A charge posted by another module meanwhile stays open; rows another
    // workstation saved meanwhile stop the save.
    void chargesOfOthers() {
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("101"));
        // A charge added straight to re_zkasy after the room was opened, as another module would
        // post it; it never enters the working table.
        testdb::exec(QStringLiteral("insert into re_zkasy (pokoj, typ, text, celkem, cislouctu, cisloz) "
                                    "values ('101', 'R', 'Pozdní večeře', 99, '', 7)"));
        saveAnswering(f, 1);
        // The late charge keeps an empty bill number; only the three loaded rows received
        // 26062001.
        QCOMPARE(one(QStringLiteral("select concat(cislouctu, '|', text) from re_zkasy where celkem = 99")),
                 QStringLiteral("|Pozdní večeře"));
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = '26062001'")), 3);

        openRoomOf(f, QStringLiteral("102"));
        // Stands in for another station saving room 102 under its own number while this window
        // still shows the charge as open.
        testdb::exec(QStringLiteral("update re_zkasy set cislouctu = '26062050' where pokoj = '102'"));
        const QString before = state();
        prompter_.expectMessages(1);
        saveAnswering(f, 1);
        QCOMPARE(
            prompter_.messages.last().text,
            QStringLiteral(
                "Účet nebyl uložen: položky pokoje 102 mezitím změnila jiná stanice. Otevřete pokoj znovu."));
        // The refused save left the fingerprint unchanged, so the other station's number stays.
        QCOMPARE(state(), before);
    }

    // A bill that went into an invoice meanwhile is not saved again.
    void invoicedMeanwhile() {
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("102"));
        saveAnswering(f, 1);
        // Marks the saved bill as invoiced; from then on a save of that bill is refused with the
        // invoice message.
        testdb::exec(
            QStringLiteral("update re_zkasy set poradovec = 12, cfakt = '2026017' where pokoj = '102'"));
        const QString before = state();
        prompter_.expectMessages(1);
        saveAnswering(f, 2);
        QCOMPARE(prompter_.messages.last().text, QStringLiteral("Prošlo fakturou, nelze opravovat!"));
        QCOMPARE(state(), before);
        // The journal keeps the cash payment, since the card save never reached it.
        QCOMPARE(one(QStringLiteral("select platba from pokladna")), QStringLiteral("HOTOVĚ"));
    }

    // A bill that went into an invoice has lost its journal row; its number
    // stays taken, and the next bill's registration stamps only that bill.
    void numberOfAnInvoicedBillStaysTaken() {
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("102"));
        saveAnswering(f, 1);
        // The bill is invoiced and its journal row removed, so the journal no longer shows
        // 26062001.
        testdb::exec(
            QStringLiteral("update re_zkasy set poradovec = 3, cfakt = 'F3' where cislouctu = '26062001'"));
        testdb::exec(QStringLiteral("delete from pokladna where typ = 'UB' and cidok = 26062001"));
        eet_->setAnswer("fik-2", "BKP-2", "PKP-2", "t", "t", "uuid-2", "");
        openRoomOf(f, QStringLiteral("101"));
        saveAnswering(f, 1);
        // The next bill still takes 26062002, so a number held only by re_zkasy rows counts as
        // used.
        QCOMPARE(
            one(QStringLiteral("select group_concat(distinct cislouctu) from re_zkasy where pokoj = '101'")),
            QStringLiteral("26062002"));
        // Room 102 keeps fik-1: the second registration, answered with fik-2, wrote its codes only
        // to room 101's bill.
        QCOMPARE(one(QStringLiteral("select group_concat(distinct fik) from re_zkasy where pokoj = '102'")),
                 QStringLiteral("fik-1"));
        QCOMPARE(one(QStringLiteral("select group_concat(cidok) from pokladna")), QStringLiteral("26062002"));
    }

    // Two workstations correct the same saved bill: the one that saves
    // second from an older copy is refused, the first one's correction stays.
    void rivalCorrectionIsKept_data() {
        QTest::addColumn<bool>("changeAmount");
        QTest::newRow("amount") << true;
        QTest::newRow("payment only") << false;
    }
    void rivalCorrectionIsKept() {
        QFETCH(bool, changeAmount);
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("101"));
        saveAnswering(f, 1);
        openBillOf(f, QStringLiteral("26062001"));

        // A second workstation on the same database opens the same saved bill into STANICE_B.
        Station a(dir_.path());
        workspace::openBill(a.ws, QStringLiteral("26062001"), QStringLiteral("7"), a.clock.now().date());
        // In the amount case the dinner becomes 250 in the station's working table.
        if (changeAmount)
            testdb::exec(
                QStringLiteral("update STANICE_B set celkem = 250, celkem_23 = 250 where typ = 'R'"));
        // In the payment-only case the station saves with card, so the refusal must also notice a
        // change of payment alone.
        a.save(!changeAmount);
        // The state after the station's save, with the journal's payment and amount added, which
        // the refused save below must leave as it is.
        const QString afterA = state() + one(QStringLiteral("select concat(platba, kc) from pokladna"));

        prompter_.expectMessages(1);
        saveAnswering(f, 1);
        QCOMPARE(prompter_.messages.last().text,
                 QStringLiteral("Účet nebyl uložen: účet 26062001 mezitím změnila "
                                "jiná stanice. Otevřete účet znovu."));
        QCOMPARE(state() + one(QStringLiteral("select concat(platba, kc) from pokladna")), afterA);

        // Opened again, it saves.
        openBillOf(f, QStringLiteral("26062001"));
        saveAnswering(f, 2);
        // 2210 is 2400 + 250 + 60 less the 500 deposit, with the station's dinner of 250; 2265
        // keeps the original 305.
        QCOMPARE(one(QStringLiteral("select concat(platba, ' ', kc) from pokladna")),
                 changeAmount ? QStringLiteral("KARTOU 2210") : QStringLiteral("KARTOU 2265"));
    }

    // The answer to COMMIT lost or never sent: what is stored is read back
    // and shown, the working table follows it, and saving again never
    // stores a charge twice.
    void lostCommit_data() {
        // The fault applied to the first COMMIT, whether the read-back afterwards fails too,
        // whether the bill ends up stored, and the message the clerk sees.
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("readBackFails");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("message");
        const QString storedText =
            QStringLiteral("Spojení s databází se při ukládání přerušilo, účet 26062001 však byl "
                           "uložen. Pracovní tabulka je načtena z uloženého účtu; zkontrolujte "
                           "jej, znovu jej neukládejte.");
        // LoseAnswer lets the commit through but loses its answer; DropBefore drops it before the
        // server sees it, so nothing is stored.
        QTest::newRow("answer lost") << int(Fault::LoseAnswer) << false << true << storedText;
        QTest::newRow("never reached the server")
            << int(Fault::DropBefore) << false << false
            << QStringLiteral(
                   "Spojení s databází se při ukládání přerušilo; účet nebyl uložen, nic se nezapsalo. "
                   "Uložte jej prosím znovu.\nLost connection to server (injected)");
        QTest::newRow("answer lost, server gone") << int(Fault::LoseAnswer) << true << true << storedText;
    }
    void lostCommit() {
        QFETCH(int, fault);
        QFETCH(bool, readBackFails);
        QFETCH(bool, stored);
        QFETCH(QString, message);
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("101"));
        // One row added to the working table before saving, so a stored bill has four rows; the
        // re-save must not store the added row twice.
        addRowTo(ws_->bill.pracTab, QStringLiteral("Přidáno"), 40);
        f.msprac->reload(ws_->mshotel, ws_->bill.pracTab);
        bool commitSeen = false;
        bool serverGone = false; // after the commit, until the test brings it back
        // The hook sees each statement before it is sent; it faults only the first commit and,
        // when the read-back must fail, drops every later statement until the test sets serverGone
        // back. It captures the two flags by reference and is cleared before the final save.
        ws_->mshotel.setFaultHook([&](const QString& sql) {
            if (serverGone)
                return Fault{Fault::DropBefore, 0};
            if (sql == QStringLiteral("commit") && !commitSeen) {
                commitSeen = true;
                serverGone = readBackFails;
                return Fault{Fault::Kind(fault), 0};
            }
            return Fault{};
        });
        prompter_.expectMessages(1);
        saveAnswering(f, 1);
        // With the read-back failing, the program cannot tell whether the bill was stored and says
        // so first.
        if (readBackFails) {
            QCOMPARE(prompter_.messages.last().text,
                     QStringLiteral(
                         "Spojení s databází se přerušilo právě při dokončení uložení účtu 26062001 a nelze "
                         "zjistit, zda byl uložen. Účet neukládejte znovu: až bude spojení obnoveno, program "
                         "při dalším kroku nejprve zjistí, co je uloženo, a oznámí to."));
            // The clerk's next step, with the server back, shows what was
            // stored before it does anything.
            serverGone = false;
            prompter_.expectMessages(1);
            // With the server back, opening another room is the next step; before anything else it
            // reads back what was stored and shows the message that is checked below.
            openRoomOf(f, QStringLiteral("102"));
        }
        QCOMPARE(prompter_.messages.last().text, message);
        // A stored bill is reported with the Information icon, an unstored one with Stop.
        QCOMPARE(prompter_.messages.last().icon, stored ? MessageIcon::Information : MessageIcon::Stop);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = '26062001'")),
                 stored ? 4 : 0);
        QCOMPARE(count(QStringLiteral("select count(*) from pokladna")), stored ? 1 : 0);
        // The working table keeps the four rows either way, so the clerk can save again.
        QCOMPARE(f.msprac->rowCount(), 4);
        QCOMPARE(ws_->bill.posledniUcet, stored ? QStringLiteral("26062001") : QString());

        // Saved again: each charge once, one journal row.
        ws_->mshotel.setFaultHook({});
        saveAnswering(f, 1);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = '26062001'")), 4);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where text = 'Přidáno'")), 1);
        // One journal row for 2305, which is 2765 + 40 less the 500 deposit, whether the first
        // commit was stored or not.
        QCOMPARE(one(QStringLiteral("select concat(count(*), ' ', sum(castka)) from pokladna")),
                 QStringLiteral("1 2305"));
        QCOMPARE(count(QStringLiteral("select count(*) from eet")), 1);
    }

    // The journal books the bill by the module of the charges as loaded,
    // whatever a row added later carries.
    void moduleOfTheBillAsLoaded_data() {
        // The room to open, the module written into a row added afterwards, and the journal's typ
        // and text expected.
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("addedModule");
        QTest::addColumn<QString>("journal");
        QTest::newRow("hotel, added row without module") << "101"
                                                         << ""
                                                         << "UB|Ubytování účet: 26062001";
        // K12's loaded rows are KEMP, so the bill is booked as KE even though the added row says
        // HOTEL.
        QTest::newRow("camp site, added hotel row") << "K12"
                                                    << "HOTEL"
                                                    << "KE|Kemp účet: 26062001";
    }
    void moduleOfTheBillAsLoaded() {
        QFETCH(QString, room);
        QFETCH(QString, addedModule);
        QFETCH(QString, journal);
        TForm1& f = startFor();
        openRoomOf(f, room);
        // The added row has no room and guest 0, like a row inserted while editing.
        testdb::exec(QStringLiteral("insert into %1 (pokoj, typ, text, celkem, cisloz, modul, puvodni) "
                                    "values ('', 'P', 'Přidáno', 10, 0, '%2', 'N')")
                         .arg(ws_->bill.pracTab, addedModule));
        f.msprac->reload(ws_->mshotel, ws_->bill.pracTab);
        saveAnswering(f, 1);
        QCOMPARE(one(QStringLiteral("select concat(typ, '|', text) from pokladna")), journal);
    }

    // A re-saved bill keeps its date even when every row it was saved with
    // was replaced by a new one; a room whose charges were settled elsewhere
    // meanwhile still books a bill of its own module.
    void billDateAndModuleWithoutLoadedRows() {
        // Room 102 saved on the first day, then reopened a day later with every loaded row
        // replaced by a new charge.
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("102"));
        saveAnswering(f, 1);
        clock_.advance(24 * 3600 * 1000);
        openBillOf(f, QStringLiteral("26062001"));
        testdb::exec(QStringLiteral("delete from ") + ws_->bill.pracTab);
        workspace::insertCharge(*ws_, {{QStringLiteral("typ"), QStringLiteral("S")},
                                       {QStringLiteral("text"), QStringLiteral("Minibar znovu")},
                                       {QStringLiteral("celkem"), 95.0},
                                       {QStringLiteral("celkem_23"), 95.0}});
        f.msprac->reload(ws_->mshotel, ws_->bill.pracTab);
        saveAnswering(f, 1);
        // The re-saved bill keeps its first date and now holds only the new charge.
        QCOMPARE(one(QStringLiteral("select group_concat(concat(datumuctu, ' ', text)) from re_zkasy where "
                                    "cislouctu = '26062001'")),
                 QStringLiteral("2026-03-03 00:00:00 Minibar znovu"));

        // Room 101 settled by another workstation while this list still shows it.
        Station a(dir_.path());
        // The station's clock is set to the main clock's time, so both save on the same, later
        // day.
        a.clock.current = clock_.now();
        workspace::openRoom(a.ws, QStringLiteral("101"), a.clock.now().date());
        a.save(false);
        openRoomOf(f, QStringLiteral("101"));
        // The station already took room 101's charges, so opening it from this window's list loads
        // no rows.
        QCOMPARE(f.msprac->rowCount(), 0);
        workspace::insertCharge(*ws_, {{QStringLiteral("typ"), QStringLiteral("R")},
                                       {QStringLiteral("text"), QStringLiteral("Snídaně")},
                                       {QStringLiteral("celkem"), 150.0},
                                       {QStringLiteral("celkem_23"), 150.0}});
        f.msprac->reload(ws_->mshotel, ws_->bill.pracTab);
        saveAnswering(f, 1);
        // 26063002 follows the station's bill of the same day; with no loaded rows the module
        // still books it as UB, and the 150 breakfast carries no deposit.
        QCOMPARE(one(QStringLiteral(
                     "select concat(typ, '|', text, '|', castka) from pokladna where cidok = 26063002")),
                 QStringLiteral("UB|Ubytování účet: 26063002|150"));
    }

    // Rows added while editing get their keys from the server, also where
    // the session stores a 0 as it is.
    void addedRowsGetKeys_data() {
        // With NO_AUTO_VALUE_ON_ZERO, MariaDB stores an inserted 0 in an auto_increment column as
        // is instead of generating a key.
        QTest::addColumn<bool>("noAutoValueOnZero");
        QTest::newRow("default mode") << false;
        QTest::newRow("NO_AUTO_VALUE_ON_ZERO") << true;
    }
    void addedRowsGetKeys() {
        QFETCH(bool, noAutoValueOnZero);
        TForm1& f = startFor();
        // Set on the workstation's own session after the start, so the save runs under this mode.
        if (noAutoValueOnZero)
            ws_->mshotel.exec(QStringLiteral(
                "set session sql_mode = concat(@@session.sql_mode, ',NO_AUTO_VALUE_ON_ZERO')"));
        openRoomOf(f, QStringLiteral("101"));
        addRowTo(ws_->bill.pracTab, QStringLiteral("První"), 10);
        addRowTo(ws_->bill.pracTab, QStringLiteral("Druhá"), 20);
        f.msprac->reload(ws_->mshotel, ws_->bill.pracTab);
        saveAnswering(f, 1);
        // Three loaded rows plus two added give 5 rows with 5 distinct positive idents: "5 5 1".
        QCOMPARE(one(QStringLiteral(
                     "select concat(count(*), ' ', count(distinct ident), ' ', min(ident) > 0) from "
                     "re_zkasy where cislouctu = '26062001'")),
                 QStringLiteral("5 5 1"));
    }

    // Inputs that cannot be written are named before anything is.
    void inputsCheckedFirst_data() {
        // The room to open, the nightly price typed, whether room 102's guest number is cleared,
        // and the message expected.
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("guestNull");
        QTest::addColumn<QString>("message");
        QTest::newRow("price") << "101"
                               << "osm set"
                               << ""
                               << "Cena za noc \"osm set\" není číslo; účet nebyl uložen.";
        QTest::newRow("guest") << "102"
                               << ""
                               << "yes"
                               << "Položka pokoje 102 nemá číslo hosta; účet nelze uložit.";
        // Opening room '' loads the row without a room inserted below, so the save reaches the
        // check for a missing room.
        QTest::newRow("no room") << ""
                                 << ""
                                 << ""
                                 << "Není číslo pokoje! Nutné!";
    }
    void inputsCheckedFirst() {
        QFETCH(QString, room);
        QFETCH(QString, price);
        QFETCH(QString, guestNull);
        QFETCH(QString, message);
        if (!guestNull.isEmpty())
            testdb::exec(QStringLiteral("update re_zkasy set cisloz = null where pokoj = '102'"));
        // Added before the start, so the state snapshot below already includes it.
        testdb::exec(QStringLiteral(
            "insert into re_zkasy (pokoj, text, celkem, cislouctu) values ('', 'Bez pokoje', 5, '')"));
        TForm1& f = startFor();
        openRoomOf(f, room);
        f.MaskEdit1->setText(price);
        const QString before = state();
        prompter_.expectMessages(1);
        saveAnswering(f, 1);
        QCOMPARE(prompter_.messages.last().text, message);
        QCOMPARE(prompter_.messages.last().icon, MessageIcon::Stop);
        // Each bad input stops the save before anything is written.
        QCOMPARE(state(), before);
    }

    // An empty stay date is written as nothing, not as a date of 1899.
    void emptyStayDate() {
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("102"));
        // Room 102's row has no stay dates, so the date field starts out empty.
        QVERIFY(f.DateEdit1->isEmpty());
        saveAnswering(f, 1);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where pokoj = '102' and odda is null")),
                 1);
        QCOMPARE(one(QStringLiteral("select typ from pokladna")), QStringLiteral("UB"));
    }

    // No answer from the service: stored as unsent; closing offers to send,
    // and the sending again carries the sale as it was registered.
    void unsentThenSentAtClosing() {
        // The log file is removed first, so the comparison at the end sees only what this test's
        // sending wrote.
        QFile::remove(file(QStringLiteral("odesli.log")));
        // No fik and an error text in Windows-1250 bytes: the service gave no answer, and the sale
        // must be stored as unsent with the reason.
        eet_->setAnswer("", "BKP-1", "PKP-1", "t1", "", "uuid-1",
                        "\xe8"
                        "asov\xfd limit"); // Windows-1250
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("K12"));
        saveAnswering(f, 1);
        // The reason is read back as Unicode text in chyba, with the BKP code kept.
        QCOMPARE(one(QStringLiteral("select concat('[', fik, ']', chyba, '|', bkp) from eet")),
                 QStringLiteral("[]časový limit|BKP-1"));
        // The journal row is KE with eet flag A and an empty fik.
        QCOMPARE(one(QStringLiteral("select concat(typ, eet, '[', fik, ']') from pokladna")),
                 QStringLiteral("KEA[]"));
        // The bill's amounts changed after the registration: the re-sending
        // still sends what was registered.
        testdb::exec(QStringLiteral("update re_zkasy set celkem = 999 where pokoj = 'K12'"));

        // The same codes come back, now with a fik, as they would when the same sale is sent
        // again.
        eet_->reset();
        eet_->setAnswer("fik-2", "BKP-1", "PKP-1", "t2", "t3", "uuid-2", ""); // the same sale, the same codes
        // Queued before close, for the question about unsent receipts that close asks.
        prompter_.answers.enqueue(1);                                         // "odeslat"
        f.close();
        const Message& asked = prompter_.messages.last();
        QCOMPARE(asked.text, QStringLiteral("POZOR - neodeslané účtenky pro EET (1). Odeslat?"));
        QCOMPARE(asked.caption, QStringLiteral("EET"));
        QCOMPARE(asked.buttons,
                 (QList<MessageButton>{{QStringLiteral("odeslat"), 1}, {QStringLiteral("konec"), 2}}));
        // The sending again carries the registered 400 with 380.95 plus 19.05, not the 999 written
        // to the rows afterwards.
        QVERIFY2(
            eet_->log().contains(QStringLiteral("|26062001|2026-03-03 00:00:00|400|0|0|0|380.95|19.05|")),
            qPrintable(eet_->log()));
        QVERIFY(eet_->log().contains(
            QStringLiteral("IniParam_EET|https://pg.eet.cz/eet/services/EETServiceSOAP/v3|"
                           "80194545.o78|qzv|11|003|")));
        // The registration row takes fik-2 and is marked as not the first sending, with its
        // original BKP and PKP.
        QCOMPARE(
            one(QStringLiteral(
                "select concat(fik, '|', prvni_zaslani, '|', bkp, '|', pkp, '|', uuid_zpravy) from eet")),
            QStringLiteral("fik-2|N|BKP-1|PKP-1|uuid-2"));
        // The new fik is copied to the bill's rows and to the journal row.
        QCOMPARE(one(QStringLiteral(
                     "select group_concat(distinct fik) from re_zkasy where cislouctu = '26062001'")),
                 QStringLiteral("fik-2"));
        QCOMPARE(one(QStringLiteral("select fik from pokladna")), QStringLiteral("fik-2"));
        QFile log(file(QStringLiteral("odesli.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The file lists the bill number, the total, the date and the band amounts, each ended by
        // CRLF.
        QCOMPARE(log.readAll(),
                 QByteArray("26062001\r\n400\r\n2026-03-03 00:00:00\r\n0\r\n0\r\n0\r\n380.95\r\n19.05\r\n"));
        QVERIFY(!f.isVisible());
        // After closing the window is hidden and its working table dropped.
        QCOMPARE(count(QStringLiteral(
                           "select count(*) from information_schema.tables where table_schema = database() "
                           "and table_name = '") +
                       ws_->bill.pracTab + u'\''),
                 0);
    }

    // Without the library the bill is saved and its sale stays unsent with
    // the reason.
    void withoutTheLibrary() {
        TForm1& f = startFor();
        // Unloaded after the start, so the window runs and only the registration finds no library.
        ws_->eetLib.unload();
        openRoomOf(f, QStringLiteral("102"));
        saveAnswering(f, 1);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = '26062001'")), 1);
        QVERIFY(one(QStringLiteral("select chyba from eet where fik = ''"))
                    .startsWith(QStringLiteral("Knihovna EET")));
        // The second button, "konec", closes without sending; the connection is then closed.
        prompter_.answers.enqueue(2); // "konec": nothing is sent
        f.close();
        QVERIFY(!ws_->mshotel.isOpen());
    }

    // While the service is being waited for, the window shows it and takes
    // no second save and no closing.
    void waitingForTheService() {
        TForm1& f = startFor();
        openRoomOf(f, QStringLiteral("102"));
        // The double takes 300 ms to answer, and the timer fires at 100 ms, inside that wait.
        eet_->delay(300);
        QString status;
        bool enabled = true;
        bool wasBusy = false;
        // It can only fire if the save keeps the event loop running while it waits; otherwise it
        // would run after the save and see the window already idle.
        QTimer::singleShot(100, &f, [&] {
            status = f.statusBar()->currentMessage();
            enabled = f.centralWidget()->isEnabled();
            wasBusy = f.isBusy();
            // The slot is called directly, going past the disabled button, so only the busy guard
            // can stop it.
            f.LMDButton2Click(); // the busy guard, not the disabled button, ignores it
            f.close();           // ignored
        });
        saveAnswering(f, 1);
        // The status text, the disabled central widget and the busy flag were all seen during the
        // wait.
        QCOMPARE(status, QStringLiteral("Odesílám účtenku do EET…"));
        QVERIFY(!enabled);
        QVERIFY(wasBusy);
        QVERIFY(f.isVisible());
        QVERIFY(f.centralWidget()->isEnabled());
        // The second save and the close did nothing: one registration, one journal row, and the
        // window still open.
        QCOMPARE(count(QStringLiteral("select count(*) from eet")), 1);
        QCOMPARE(count(QStringLiteral("select count(*) from pokladna")), 1);
    }

    // Closing after a start for one room.
    void handBack_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("lateCharge");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("openLeft");
        // Argument "101" starts for one room; hotovy.uce then holds the saved number. The open
        // count is init's five charges less room 101's three.
        QTest::newRow("saved, nothing open") << "101" << true << false << "26062001\r\n" << 2;
        // Closing without a save still leaves two open charges, so room 101's charges are no
        // longer open.
        QTest::newRow("not saved: its charges go") << "101" << false << false << "" << 2;
        // A charge posted after the save stays open and the file stays empty.
        QTest::newRow("saved, a late charge stays") << "101" << true << true << "" << 3;
        // Started with H, closing changes nothing: all five charges stay open.
        QTest::newRow("started with H") << "H" << false << false << "" << 5;
    }
    void handBack() {
        QFETCH(QString, argument);
        QFETCH(bool, save);
        QFETCH(bool, lateCharge);
        QFETCH(QString, file);
        QFETCH(int, openLeft);
        TForm1& f = startFor(argument);
        if (argument == QStringLiteral("H"))
            openRoomOf(f, QStringLiteral("101"));
        if (save)
            saveAnswering(f, 1);
        if (lateCharge)
            testdb::exec(QStringLiteral("insert into re_zkasy (pokoj, text, celkem, cislouctu, cisloz) "
                                        "values ('101', 'Pozdní', 10, '', 7)"));
        // A transfer cut off earlier left its scratch table behind.
        testdb::exec(QStringLiteral("create table ") + ws_->bill.dofTab + QStringLiteral(" (a int)"));
        f.close();
        QCOMPARE(
            count(QStringLiteral("select count(*) from information_schema.tables where table_schema = '") +
                  testdb::databaseName() + QStringLiteral("' and table_name in ('") + ws_->bill.pracTab +
                  QStringLiteral("', '") + ws_->bill.dofTab + QStringLiteral("')")),
            0);
        QFile hotovy(this->file(QStringLiteral("hotovy.uce")));
        // A missing file counts as empty.
        QCOMPARE(hotovy.open(QIODevice::ReadOnly) ? QString::fromLatin1(hotovy.readAll()) : QString(), file);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = ''")), openLeft);
        // Room 102's charge stays open in every case.
        QCOMPARE(
            count(QStringLiteral("select count(*) from re_zkasy where pokoj = '102' and cislouctu = ''")), 1);
    }

    // Two workstations saving at the same time, with another module writing
    // journal numbers of the same day in between: every number once, no
    // bill lost.
    void twoWorkstationsAtOnce() {
        // Thirty rooms, S0-0 to S1-14, each with a 100 lunch and a 30 fee and a guest number of
        // s*100+i.
        const int perStation = 15;
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < perStation; ++i)
                testdb::exec(QStringLiteral(
                                 "insert into re_zkasy (pokoj, typ, text, celkem, cislouctu, cisloz, modul) "
                                 "values ('%1', 'R', 'Oběd', 100, '', %2, 'HOTEL'), "
                                 "('%1', 'M', 'Poplatek', 30, '', %2, 'HOTEL')")
                                 .arg(QStringLiteral("S%1-%2").arg(s).arg(i))
                                 .arg(s * 100 + i));
        std::atomic<bool> stop{false};
        std::atomic<int> failures{0};
        // Each thread builds a workstation of its own, with its own connection and working table
        // STANICE0 or STANICE1, and saves its fifteen rooms one by one. A database or input error
        // is logged and counted instead of ending the thread.
        auto station = [&](int s) {
            ScriptedPrompter prompter;
            ScriptedModalRunner modal;
            FakeSystemInfo system;
            ManualClock clock;
            Workstation ws(dir_.path(), QStringLiteral("trask"),
                           Seams{prompter, modal, system, clock, nullptr});
            ws.bill.pracTab = QStringLiteral("STANICE%1").arg(s);
            if (!ws.mshotel.open(testdb::settings(), nullptr)) {
                ++failures;
                return;
            }
            for (int i = 0; i < perStation; ++i) {
                const QString room = QStringLiteral("S%1-%2").arg(s).arg(i);
                try {
                    workspace::openRoom(ws, room, clock.now().date());
                    const settlement::SaveRequest request{false, {}, {}, QString(), clock.now()};
                    settlement::save(ws, *settlement::prepare(ws, request), request,
                                     fiscal::directSender(ws));
                } catch (const DbError& e) {
                    qWarning("station %d: %s", s, qPrintable(e.message()));
                    ++failures;
                } catch (const InputError& e) {
                    qWarning("station %d: %s", s, qPrintable(e.text()));
                    ++failures;
                }
            }
        };
        // Runs until stop: every 5 ms it adds a journal row numbered one above the highest
        // eight-digit number starting 26062, and ignores any error.
        auto rival = [&] {
            Connection db(QStringLiteral("rival"), nullptr);
            if (!db.open(testdb::settings(), nullptr))
                return;
            while (!stop) {
                try {
                    db.exec(QStringLiteral(
                        "insert into pokladna (typ, cidok) select 'XX', max(cidok) + 1 from pokladna "
                        "where left(cidok, 5) = '26062' and length(cidok) = 8"));
                } catch (const DbError&) {
                }
                QThread::msleep(5);
            }
        };
        // The seed gives the rival a maximum to start from; max over no rows is NULL, and the
        // rival's number would be NULL too.
        testdb::exec(QStringLiteral("insert into pokladna (typ, cidok) values ('XX', 26062001)"));
        std::unique_ptr<QThread> a(QThread::create(station, 0)), b(QThread::create(station, 1)),
            r(QThread::create(rival));
        // The rival starts first, so its numbers already compete with the stations' first saves.
        r->start();
        a->start();
        b->start();
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        // Set only after both stations are done, so the rival writes for the whole run.
        stop = true;
        QVERIFY(r->wait(10000));
        // No station saw a failure from any of its 30 saves.
        QCOMPARE(failures.load(), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = ''")),
                 5); // the fixture's own open charges
        // One journal row per saved room.
        QCOMPARE(count(QStringLiteral("select count(*) from pokladna where typ = 'UB'")), 2 * perStation);
        // No journal number appears twice, counting the seed, the rival's rows and the bills.
        QCOMPARE(count(QStringLiteral("select count(*) - count(distinct cidok) from pokladna")), 0);
        QCOMPARE(
            count(QStringLiteral("select count(distinct cislouctu) from re_zkasy where pokoj like 'S%'")),
            2 * perStation);
        // 60 is both charges of each of the 30 rooms, each joined to its own UB journal row.
        QCOMPARE(
            count(QStringLiteral("select count(*) from re_zkasy r join pokladna p on p.cidok = r.cislouctu "
                                 "and p.typ = 'UB' where r.pokoj like 'S%'")),
            4 * perStation);
    }
};

// Builds the test executable's main, which runs every private slot above as a test, with its _data
// rows where given.
QTEST_MAIN(TestSettlement)
#include "tst_settlement.moc"
