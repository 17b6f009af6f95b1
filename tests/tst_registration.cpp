// Every sale registered once, whatever fails: the sale recorded before the
// service is asked, each sending claimed, the answer stored only where it
// belongs; workstations driven through the operations with a made-up
// service behind the library's seam, and the window at closing.
#include "db/DbError.h"
#include "fiscal/Registration.h"
#include "fiscal/SendLog.h"
#include "settlement/Save.h"
#include "tests/support/EetDouble.h"
#include "tests/support/GuiTestBase.h"
#include "workspace/Editing.h"
#include "workspace/Opening.h"

#include <QFile>
#include <QTest>

namespace {

// What a made-up service was sent, in order, by whichever workstation.
struct Sent {
    QString station;
    EetSale sale;
};

EetReply registered(const QString& tag) {
    EetReply r;
    r.fik = QStringLiteral("fik-") + tag;
    r.pkp = QStringLiteral("PKP-") + tag;
    r.bkp = QStringLiteral("BKP-") + tag;
    r.messageUuid = QStringLiteral("uuid-") + tag;
    r.timeSent = r.timeAccepted = QStringLiteral("2026-03-03T10:15:31+01:00");
    return r;
}

// The library could not even sign the sale (a wrong certificate password):
// no codes, no answer.
EetReply notSigned() {
    EetReply r;
    r.error = QStringLiteral("Tržba nebyla odeslána: heslo k certifikátu nesouhlasí");
    return r;
}

} // namespace

class TestRegistration : public QObject, public GuiTestBase {
    Q_OBJECT
    QList<Sent> sent_;

    // A workstation on the test database, driven through the operations.
    struct Station {
        ScriptedPrompter prompter;
        ScriptedModalRunner modal;
        FakeSystemInfo system;
        ManualClock clock;
        Workstation ws;
        Station(const QString& dir, const QString& table)
            : ws(dir, QStringLiteral("trask"), Seams{prompter, modal, system, clock, nullptr}) {
            ws.bill.pracTab = table;
            if (!ws.mshotel.open(testdb::settings(), nullptr))
                qFatal("the workstation cannot connect");
        }
        settlement::Saved saveRoom(const QString& room, const fiscal::Sender& send, bool card = false) {
            workspace::openRoom(ws, room, clock.now().date());
            return save(send, card);
        }
        settlement::Saved save(const fiscal::Sender& send, bool card = false) {
            const settlement::SaveRequest request{card, {}, {}, QString(), clock.now()};
            return settlement::save(ws, *settlement::prepare(ws, request), request, send);
        }
    };

    // A service that records what it is sent and answers with `answer`.
    fiscal::Sender service(const QString& station, std::function<EetReply(const EetSale&)> answer) {
        return [this, station, answer](const EetSettings&, const EetSale& sale) {
            sent_.append({station, sale});
            return answer(sale);
        };
    }
    fiscal::Sender answering(const QString& station, const EetReply& reply) {
        return service(station, [reply](const EetSale&) { return reply; });
    }
    int firstSendings(const QString& bill) const {
        int n = 0;
        for (const Sent& s : sent_)
            n += s.sale.billNumber == bill && s.sale.firstSending ? 1 : 0;
        return n;
    }

    QString one(const QString& sql) { return testdb::scalar(sql).toString(); }
    int count(const QString& sql) { return testdb::scalar(sql).toInt(); }
    // Each saved bill's codes: on its rows, on its journal row and on its
    // latest registration.
    QString codesOf(const QString& bill) {
        return one(QStringLiteral(
                       "select group_concat(distinct concat(fik, ' ', pkp, ' ', bkp)) from re_zkasy "
                       "where cislouctu = '%1'")
                       .arg(bill)) +
               u'|' +
               one(QStringLiteral(
                       "select concat(eet, ' ', fik, ' ', pkp, ' ', bkp) from pokladna where cidok = %1")
                       .arg(bill)) +
               u'|' +
               one(QStringLiteral(
                       "select concat(fik, ' ', pkp, ' ', bkp) from eet where uctenka_cislo = '%1' "
                       "order by id desc limit 1")
                       .arg(bill));
    }
    std::unique_ptr<Station> station(const QString& table) {
        return std::make_unique<Station>(dir_.path(), table);
    }

private Q_SLOTS:
    void initTestCase() { enterProgramFolder(); }
    void init() {
        freshWorkstation();
        sent_.clear();
        testdb::resetHotel();
        testdb::exec(
            QStringLiteral("insert into re_zkasy (pokoj, typ, text, celkem, celkem_5, dan_5, celkem_23, "
                           "dan_23, celkem_0, cislouctu, "
                           "cisloz, modul, zaloha) values "
                           "('101', 'U', 'Ubytování', 2400, 2400, 114.29, 0, 0, 0, '', 7, 'HOTEL', 0),"
                           "('101', 'R', 'Večeře', 305, 0, 0, 305, 52.93, 0, '', 7, 'HOTEL', 0),"
                           "('102', 'S', 'Minibar', 90, 0, 0, 90, 15.62, 0, '', 8, 'HOTEL', 0),"
                           "('103', 'M', 'Poplatek', 60, 0, 0, 0, 0, 60, '', 9, 'HOTEL', 0)"));
        QFile::copy(QStringLiteral(EET_INI_SOURCE), file(QStringLiteral("eet.ini")));
        QFile::remove(sendlog::path(dir_.path()));
        writeOwnSettings();
    }
    void cleanup() { finishTest(); }

    // The sale is in the books, unsent and with its rows taken, before the
    // service is asked; the answer then fills it where it belongs.
    void recordedBeforeTheServiceIsAsked() {
        auto a = station(QStringLiteral("STANICE_A"));
        QString whileWaiting;
        const settlement::Saved saved = a->saveRoom(
            QStringLiteral("101"), service(QStringLiteral("A"), [&](const EetSale&) {
                // Seen from another connection while the library runs.
                whileWaiting =
                    one(QStringLiteral(
                        "select concat(prvni_zaslani, '[', fik, '][', bkp, ']', celk_trzba, ' ', dat_trzby) "
                        "from eet")) +
                    u'|' + one(QStringLiteral("select count(*) from re_zkasy where bkp = ''")) + u'|' +
                    one(QStringLiteral("select concat(eet, '[', fik, ']') from pokladna"));
                return registered(QStringLiteral("1"));
            }));
        QCOMPARE(whileWaiting, QStringLiteral("A[][]2705 2026-03-03 00:00:00|2|A[]"));
        QCOMPARE(saved.sending.outcome, fiscal::Sending::Registered);
        QCOMPARE(firstSendings(saved.billNumber), 1);
        QCOMPARE(codesOf(saved.billNumber),
                 QStringLiteral("fik-1 PKP-1 BKP-1|A fik-1 PKP-1 BKP-1|fik-1 PKP-1 BKP-1"));
        QCOMPARE(one(QStringLiteral("select concat(prvni_zaslani, ' ', uuid_zpravy) from eet")),
                 QStringLiteral("A uuid-1"));
    }

    // The connection dies while the service is waited for: a connection
    // that comes back takes the answer; one that does not leaves the sale
    // unsent (the answer in odesli.log), and neither saving again nor
    // closing registers it afresh.
    void connectionLostWhileWaiting_data() {
        QTest::addColumn<bool>("comesBack");
        QTest::newRow("killed, reconnected") << true;
        QTest::newRow("server gone") << false;
    }
    void connectionLostWhileWaiting() {
        QFETCH(bool, comesBack);
        auto a = station(QStringLiteral("STANICE_A"));
        Connection& db = a->ws.mshotel;
        const qint64 session = db.sessionId();
        QString failure;
        settlement::Saved saved;
        try {
            saved = a->saveRoom(
                QStringLiteral("101"), service(QStringLiteral("A"), [&](const EetSale&) {
                    testdb::exec(QStringLiteral("kill connection %1").arg(session));
                    if (!comesBack)
                        db.setFaultHook([](const QString&) { return Fault{Fault::DropBefore, 0}; });
                    return registered(QStringLiteral("1"));
                }));
        } catch (const DbError& e) {
            failure = e.message();
        }
        db.setFaultHook({});
        const QString bill = one(QStringLiteral("select uctenka_cislo from eet"));
        QCOMPARE(bill, QStringLiteral("26062001"));
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = '26062001'")), 2);
        if (comesBack) {
            QCOMPARE(failure, QString());
            QCOMPARE(codesOf(bill),
                     QStringLiteral("fik-1 PKP-1 BKP-1|A fik-1 PKP-1 BKP-1|fik-1 PKP-1 BKP-1"));
            return;
        }
        QVERIFY2(failure.startsWith(
                     QStringLiteral("Odpověď služby EET na tržbu účtu 26062001 se nepodařilo uložit "
                                    "(je v odesli.log); tržba zůstává neodeslaná")),
                 qPrintable(failure));
        QFile log(sendlog::path(dir_.path()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY2(log.readAll().contains("FIK=fik-1 PKP=PKP-1 BKP=BKP-1"), "the answer is kept");
        QCOMPARE(fiscal::eet_neodeslane(a->ws), 1);

        // The clerk repeats the save: whatever it says, nothing is registered.
        try {
            a->save(answering(QStringLiteral("A"), registered(QStringLiteral("2"))), true);
        } catch (const InputError&) {
        }
        QCOMPARE(count(QStringLiteral("select count(*) from eet")), 1);
        QCOMPARE(firstSendings(bill), 1);

        // Closing sends it again as the same sale, marked repeated.
        const fiscal::Resending r =
            fiscal::eet_odeslat_vse(a->ws, answering(QStringLiteral("A"), registered(QStringLiteral("3"))));
        QCOMPARE(r.registered, 1);
        QCOMPARE(sent_.size(), 2);
        QVERIFY(!sent_[1].sale.firstSending);
        QCOMPARE(sent_[1].sale.saleTime, sent_[0].sale.saleTime);
        QCOMPARE(sent_[1].sale.total, sent_[0].sale.total);
        QCOMPARE(one(QStringLiteral("select concat(prvni_zaslani, ' ', fik) from eet")),
                 QStringLiteral("N fik-3"));
        QCOMPARE(fiscal::eet_neodeslane(a->ws), 0);
    }

    // Another workstation corrects and saves the bill while the first still
    // waits for the service: one registration, its codes on the bill as
    // re-saved.
    void resavedWhileWaiting() {
        auto a = station(QStringLiteral("STANICE_A"));
        auto b = station(QStringLiteral("STANICE_B"));
        a->saveRoom(QStringLiteral("101"), service(QStringLiteral("A"), [&](const EetSale&) {
                        workspace::openBill(b->ws, QStringLiteral("26062001"), QStringLiteral("7"),
                                            b->clock.now().date());
                        b->save(answering(QStringLiteral("B"), registered(QStringLiteral("B"))), true);
                        return registered(QStringLiteral("1"));
                    }));
        QCOMPARE(count(QStringLiteral("select count(*) from eet")), 1);
        QCOMPARE(sent_.size(), 1);
        QCOMPARE(one(QStringLiteral("select platba from pokladna")), QStringLiteral("KARTOU"));
        QCOMPARE(codesOf(QStringLiteral("26062001")),
                 QStringLiteral("fik-1 PKP-1 BKP-1|A fik-1 PKP-1 BKP-1|fik-1 PKP-1 BKP-1"));
    }

    // A registered bill saved again (the payment changed) keeps its codes
    // on its rows and its new journal row.
    void resaveKeepsTheRegistration() {
        auto a = station(QStringLiteral("STANICE_A"));
        a->saveRoom(QStringLiteral("102"), answering(QStringLiteral("A"), registered(QStringLiteral("1"))));
        workspace::openBill(a->ws, QStringLiteral("26062001"), QStringLiteral("8"), a->clock.now().date());
        a->save(answering(QStringLiteral("A"), registered(QStringLiteral("2"))), true);
        QCOMPARE(sent_.size(), 1);
        QCOMPARE(one(QStringLiteral("select concat(platba, ' ', kasa_prov_rez) from pokladna")),
                 QStringLiteral("KARTOU 003/11/běžný režim"));
        QCOMPARE(codesOf(QStringLiteral("26062001")),
                 QStringLiteral("fik-1 PKP-1 BKP-1|A fik-1 PKP-1 BKP-1|fik-1 PKP-1 BKP-1"));
    }

    // A charge added to a registered bill is a sale of its own, dated when
    // it was saved so that its BKP is its own; sending the older one again
    // keeps the bill on the codes of its latest.
    void laterSaleOfTheSameBill() {
        auto a = station(QStringLiteral("STANICE_A"));
        a->saveRoom(QStringLiteral("102"), answering(QStringLiteral("A"), notSigned()));
        a->clock.advance(3600 * 1000);
        workspace::openBill(a->ws, QStringLiteral("26062001"), QStringLiteral("8"), a->clock.now().date());
        workspace::insertCharge(a->ws, {{QStringLiteral("typ"), QStringLiteral("P")},
                                        {QStringLiteral("text"), QStringLiteral("Mapa")},
                                        {QStringLiteral("celkem"), 50},
                                        {QStringLiteral("celkem_0"), 50}});
        a->save(answering(QStringLiteral("A"), registered(QStringLiteral("B"))));
        QCOMPARE(one(QStringLiteral(
                     "select group_concat(concat(celk_trzba, ' ', dat_trzby, ' ', prvni_zaslani, ' [', "
                     "fik, ']') order by id) from eet")),
                 QStringLiteral("90 2026-03-03 00:00:00 A [],50 2026-03-03 11:15:30 A [fik-B]"));
        QCOMPARE(firstSendings(QStringLiteral("26062001")), 2);
        QCOMPARE(codesOf(QStringLiteral("26062001")),
                 QStringLiteral("fik-B PKP-B BKP-B|A fik-B PKP-B BKP-B|fik-B PKP-B BKP-B"));

        // Another correction within the same second is still a sale of its
        // own time.
        workspace::insertCharge(a->ws, {{QStringLiteral("typ"), QStringLiteral("P")},
                                        {QStringLiteral("text"), QStringLiteral("Pohled")},
                                        {QStringLiteral("celkem"), 50},
                                        {QStringLiteral("celkem_0"), 50}});
        a->save(answering(QStringLiteral("A"), notSigned()));
        QCOMPARE(one(QStringLiteral("select dat_trzby from eet order by id desc limit 1")),
                 QStringLiteral("2026-03-03T11:15:31.000"));

        const fiscal::Resending r =
            fiscal::eet_odeslat_vse(a->ws, answering(QStringLiteral("A"), registered(QStringLiteral("A"))));
        QCOMPARE(r.left, 0);
        QCOMPARE(one(QStringLiteral("select group_concat(fik order by id) from eet")),
                 QStringLiteral("fik-A,fik-B,fik-A"));
        QCOMPARE(codesOf(QStringLiteral("26062001")).section(u'|', 0, 0),
                 QStringLiteral("fik-A PKP-A BKP-A"));
    }

    // Two workstations sending again at once: each sale is sent by one.
    void twoClosingsAtOnce() {
        auto a = station(QStringLiteral("STANICE_A"));
        auto b = station(QStringLiteral("STANICE_B"));
        for (const QString& room : {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")})
            a->saveRoom(room, answering(QStringLiteral("A"), notSigned()));
        sent_.clear();
        fiscal::Resending fromB;
        const fiscal::Resending fromA = fiscal::eet_odeslat_vse(
            a->ws, service(QStringLiteral("A"), [&](const EetSale& s) {
                if (sent_.size() == 1)
                    fromB = fiscal::eet_odeslat_vse(
                        b->ws,
                        answering(QStringLiteral("B"), registered(QStringLiteral("b") + s.billNumber)));
                return registered(QStringLiteral("a"));
            }));
        QStringList bills;
        for (const Sent& s : sent_)
            bills << s.station + s.sale.billNumber;
        bills.sort();
        QCOMPARE(bills, (QStringList{QStringLiteral("A26062001"), QStringLiteral("B26062002"),
                                     QStringLiteral("B26062003")}));
        QCOMPARE(fromA.registered + fromB.registered, 3);
        QCOMPARE(fiscal::eet_neodeslane(a->ws), 0);
    }

    // What a sending brings is stored as far as it goes: a refusal text cut
    // to its column, codes a first sending could not make filled by the
    // one that could, other codes than the sale's never stored.
    void answersStoredAsFarAsTheyGo_data() {
        QTest::addColumn<QString>("firstPkp");
        QTest::addColumn<QString>("againPkp");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<int>("left");
        QTest::newRow("codes made by the second")
            << ""
            << "PKP-2"
            << "fik-2 PKP-2 BKP-2|A fik-2 PKP-2 BKP-2|fik-2 PKP-2 BKP-2" << 0;
        QTest::newRow("same codes again") << "PKP-2"
                                          << "PKP-2"
                                          << "fik-2 PKP-2 BKP-2|A fik-2 PKP-2 BKP-2|fik-2 PKP-2 BKP-2" << 0;
        QTest::newRow("other codes") << "PKP-1"
                                     << "PKP-2"
                                     << " PKP-1 BKP-1|A  PKP-1 BKP-1| PKP-1 BKP-1" << 1;
    }
    void answersStoredAsFarAsTheyGo() {
        QFETCH(QString, firstPkp);
        QFETCH(QString, againPkp);
        QFETCH(QString, codes);
        QFETCH(int, left);
        auto a = station(QStringLiteral("STANICE_A"));
        EetReply first;
        first.pkp = firstPkp;
        first.bkp = firstPkp.isEmpty()
                        ? QString()
                        : QString(firstPkp).replace(QStringLiteral("PKP"), QStringLiteral("BKP"));
        first.error = QStringLiteral("Tržba nebyla odeslána: ") + QString(70000, u'x');
        a->saveRoom(QStringLiteral("102"), answering(QStringLiteral("A"), first));
        QCOMPARE(count(QStringLiteral("select length(chyba) from eet")), 65535);
        QVERIFY(one(QStringLiteral("select chyba from eet")).endsWith(QStringLiteral("x…")));

        EetReply again = registered(QStringLiteral("2"));
        again.pkp = againPkp;
        const fiscal::Resending r = fiscal::eet_odeslat_vse(a->ws, answering(QStringLiteral("A"), again));
        QCOMPARE(r.left, left);
        QCOMPARE(codesOf(QStringLiteral("26062001")), codes);
        if (left > 0)
            QVERIFY(r.notices.value(0).contains(QStringLiteral("jiné kódy PKP a BKP")));
    }

    // Closing with the service down waits once, not once per sale, and
    // tells the clerk what is left; a refusal does not stop the others.
    void closingStopsAtTheFirstSaleWithoutAnswer_data() {
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("sendings");
        QTest::addColumn<QString>("told");
        QTest::newRow("service down")
            << true << 1
            << "Do EET odesláno: 0. Neodeslané účtenky: 3.\nSlužba EET neodpověděla, další "
               "účtenky se proto neodesílaly:\nSluzba EET neodpovedela do 2000 ms\nNeodeslané účtenky se "
               "nabídnou k odeslání při příštím zavření "
               "programu.";
        QTest::newRow("each refused")
            << false << 3
            << "Do EET odesláno: 0. Neodeslané účtenky: 3.\nNeodeslané účtenky se nabídnou "
               "k odeslání při příštím zavření programu.";
    }
    void closingStopsAtTheFirstSaleWithoutAnswer() {
        QFETCH(bool, down);
        QFETCH(int, sendings);
        QFETCH(QString, told);
        {
            auto a = station(QStringLiteral("STANICE_A"));
            for (const QString& room : {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")})
                a->saveRoom(room, answering(QStringLiteral("A"), notSigned()));
        }
        EetDoubleControls double_(QStringLiteral(EET_DOUBLE_DIR));
        double_.reset();
        if (down)
            double_.setAnswer("", "", "", "", "", "", "Sluzba EET neodpovedela do 2000 ms");
        else
            double_.setAnswer("", "", "", "", "", "", "-1: Docasna technicka chyba zpracovani");
        TForm1& f = start();
        QVERIFY(ws_->eetLib.load(QStringLiteral(EET_DOUBLE_DIR)));
        prompter_.answers.enqueue(1); // "odeslat"
        prompter_.answers.enqueue(1); // OK
        f.close();
        QCOMPARE(double_.log().count(QStringLiteral("Odesli_EET")), sendings);
        QCOMPARE(prompter_.messages.last().text, told);
        QVERIFY(!f.isVisible());
    }
};

QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
