// The bill overview as a cache of its statement: the newest bills at start
// and the history behind them, the bills written merged after each write,
// other workstations' changes within their bound, always the statement's rows
// in the statement's order; the clerk's selection and view kept meanwhile.
#include "app/OverviewModel.h"
#include "app/sport.h"
#include "db/Overviews.h"
#include "station/Workstation.h"
#include "tests/support/GuiTestBase.h"
#include "workspace/WorkTableModel.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

namespace {

// Bills 1..count with `perBill` charges each, numbered 2000001.. in the order
// of their dates, except every 13th, dated a month earlier than its number
// says (so that numbers and dates do not run alike). Every 5th names a
// company, every 10th is in an invoice.
void makeHistory(int count, int perBill) {
    testdb::exec(
        QStringLiteral(
            "insert into re_zkasy (cislouctu, pokoj, cisloz, datumuctu, celkem, ico, poradovec, cfakt, "
            "typ, text, datum, karta) "
            "select concat('2', lpad(b, 7, '0')), 100 + b mod 60, b, "
            "date('2024-01-01') + interval (cast(b div 20 as signed) - if(b mod 13 = 0, 30, 0)) day, "
            "(seq mod 7) * 10 + 5.25, if(b mod 5 = 0, '12345678', ''), if(b mod 10 = 0, 77, 0), "
            "if(b mod 10 = 0, 'F77', null), 'U', concat('položka ', seq), "
            "date('2024-01-01') + interval (b div 20) day, 'N' "
            "from (select seq, (seq + %2 - 1) div %2 as b from seq_1_to_%1) s")
            .arg(count * perBill)
            .arg(perBill));
}

// The kept overview against the statement itself: the same rows, fields and order.
QString differenceFromStatement(const OverviewModel& model, Connection& db) {
    const overviews::Rows full = overviews::bills(db);
    if (int(full.rows.size()) != model.rowCount())
        return QStringLiteral("%1 rows instead of %2").arg(model.rowCount()).arg(full.rows.size());
    for (int r = 0; r < model.rowCount(); ++r)
        for (int f = 0; f < full.fields.size(); ++f) {
            const QVariant want = full.rows[size_t(r)][f];
            const QVariant have = model.field(r, full.fields[f]);
            const bool same = full.fields[f] == QStringLiteral("celkem")
                                  ? qAbs(want.toDouble() - have.toDouble()) < 1e-6
                                  : want.toString() == have.toString() && want.isNull() == have.isNull();
            if (!same)
                return QStringLiteral("row %1 (%2) %3: %4 instead of %5")
                    .arg(r)
                    .arg(full.rows[size_t(r)][1].toString(), full.fields[f], have.toString(),
                         want.toString());
        }
    return {};
}

overviews::Rows billRows(const QList<QVariantList>& rows) {
    overviews::Rows result;
    result.fields =
        QStringList{QStringLiteral("pokoj"),     QStringLiteral("cislouctu"), QStringLiteral("celkem"),
                    QStringLiteral("datumuctu"), QStringLiteral("cfakt"),     QStringLiteral("iico"),
                    QStringLiteral("uzfa"),      QStringLiteral("cisloz")};
    for (const QVariantList& row : rows)
        result.rows.push_back(row);
    return result;
}

QVariantList bill(const QString& number, double total, const QDate& date, const QString& company = {}) {
    return {
        QStringLiteral("101"), number, total, QDateTime(date, QTime()), QVariant(), company, QString(), 1.0};
}

BillCoverage coverage(quint64 read, bool everything, QStringList numbers = {}) {
    BillCoverage c;
    c.read = read;
    c.everything = everything;
    c.numbers = QSet<QString>(numbers.begin(), numbers.end());
    return c;
}

} // namespace

class TestOverviews : public QObject, public GuiTestBase {
    Q_OBJECT

    // A workstation's changes, by plain statements on its connection.
    struct Writer {
        Connection& db;
        QRandomGenerator& random;
        QString newBill(const QString& number, const QDate& date) {
            const int charges = 1 + random.bounded(4);
            const QString room = QString::number(100 + random.bounded(60));
            for (int i = 0; i < charges; ++i)
                db.exec(
                    QStringLiteral("insert into re_zkasy (cislouctu, pokoj, cisloz, datumuctu, celkem, ico, "
                                   "typ, text) values (?, ?, ?, ?, ?, ?, 'U', 'nová')"),
                    {number, room, number.toDouble(), date, random.bounded(1000) / 4.0,
                     random.bounded(3) == 0 ? QStringLiteral("87654321") : QString()});
            return number;
        }
        // A correction: the bill's rows stored anew, sometimes for another room.
        void resave(const QString& number) {
            QSqlQuery q =
                db.select(QStringLiteral("select pokoj, cisloz, datumuctu from re_zkasy where cislouctu = ? "
                                         "limit 1"),
                          {number});
            if (!q.next())
                return;
            const QString room = random.bounded(10) == 0 ? QStringLiteral("K9") : q.value(0).toString();
            const QVariant guest = q.value(1), date = q.value(2);
            db.exec(QStringLiteral("start transaction"));
            db.exec(QStringLiteral("delete from re_zkasy where cislouctu = ?"), {number});
            for (int i = 0, n = 1 + random.bounded(3); i < n; ++i)
                db.exec(QStringLiteral(
                            "insert into re_zkasy (cislouctu, pokoj, cisloz, datumuctu, celkem, ico, typ, "
                            "text) values (?, ?, ?, ?, ?, '', 'U', 'opraveno')"),
                        {number, room, guest, date, random.bounded(1000) / 4.0});
            db.exec(QStringLiteral("commit"));
        }
        void invoice(const QString& number) {
            db.exec(QStringLiteral("update re_zkasy set cfakt = ?, poradovec = ? where cislouctu = ?"),
                    {QStringLiteral("F") + number.right(3), 900, number});
        }
        QString someBill() {
            QSqlQuery q = db.select(QStringLiteral("select cislouctu from re_zkasy where cislouctu <> '' "
                                                   "order by rand(?) limit 1"),
                                    {random.bounded(100000)});
            return q.next() ? q.value(0).toString() : QString();
        }
    };

    static bool waitFor(QObject* sender, const char* signal) {
        QSignalSpy spy(sender, signal);
        return spy.wait(20000);
    }

private Q_SLOTS:
    void initTestCase() { enterProgramFolder(); }
    void init() {
        testdb::resetHotel();
        freshWorkstation();
        writeOwnSettings();
    }
    void cleanup() { finishTest(); }

    // How reads merge: a later read of a bill wins over an earlier one
    // arriving after it; a bill a read covers but did not return is gone;
    // one number written twice is one bill, as the statement groups it.
    void mergingReads() {
        OverviewModel model({{QStringLiteral("cislouctu"), QString(), {}}});
        model.showBills();
        const QDate day(2025, 5, 1);
        model.mergeBills(billRows({bill(QStringLiteral("25121001"), 100, day)}), coverage(1, true));
        model.mergeBills(billRows({bill(QStringLiteral("25121001"), 150, day)}),
                         coverage(3, false, {QStringLiteral("25121001")}));
        // The history read that started before the bill was read again.
        model.mergeBills(billRows({bill(QStringLiteral("25121001"), 100, day),
                                   bill(QStringLiteral("25120001"), 10, day.addDays(-1))}),
                         coverage(2, true));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.text(0, QStringLiteral("cislouctu")), QStringLiteral("25120001"));
        QCOMPARE(model.field(1, QStringLiteral("celkem")).toDouble(), 150.0);

        model.forgetReadsBefore(4);
        model.mergeBills(billRows({bill(QStringLiteral("25120001"), 10, day.addDays(-1)),
                                   bill(QStringLiteral("0123"), 5, day, QStringLiteral("F")),
                                   bill(QStringLiteral("123"), 7, day)}),
                         coverage(5, true));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.text(0, QStringLiteral("cislouctu")), QStringLiteral("25120001"));
        QCOMPARE(model.field(1, QStringLiteral("celkem")).toDouble(), 12.0);
        QCOMPARE(model.text(1, QStringLiteral("iico")), QStringLiteral("F"));
    }

    // Random saves, corrections and invoice marks of this workstation and
    // of another one: after each of ours the overview is the statement's;
    // others' saves arrive with the next look for changes, their invoice
    // marks of old bills with the next read of the history.
    void incrementalOverviewEqualsTheStatement() {
        makeHistory(300, 5);
        SqlTrace trace(QStringLiteral("overviews-trace.sql"));
        Connection ours(QStringLiteral("ours"), &trace), other(QStringLiteral("other"), nullptr),
            check(QStringLiteral("check"), nullptr);
        for (Connection* c : {&ours, &other, &check})
            QVERIFY(c->open(testdb::settings(), nullptr));
        OverviewModel model({{QStringLiteral("cislouctu"), QString(), {}}});
        QTableView grid;
        grid.setModel(&model);
        BillOverview overview(model, grid, ours);
        overview.start(200);
        QVERIFY(!overview.historyComplete());
        QVERIFY(model.rowCount() > 30 && model.rowCount() < 60);
        QVERIFY(overview.waitForHistory());
        QCOMPARE(differenceFromStatement(model, check), QString());

        QRandomGenerator random(19);
        Writer mine{ours, random}, theirs{other, random};
        int next = 2000400;
        for (int round = 0; round < 25; ++round) {
            // Ours: a new bill, a correction or an invoice mark, and the refresh.
            const int what = random.bounded(3);
            const QString number = what == 0 ? mine.newBill(QString::number(next++),
                                                            QDate(2024, 1, 1).addDays(random.bounded(40)))
                                             : mine.someBill();
            if (what == 1)
                mine.resave(number);
            else if (what == 2)
                mine.invoice(number);
            if (round == 10)
                overview.reloadHistory(); // under way while we write and merge
            trace.record(QStringLiteral("Test"), QStringLiteral("after the write"));
            overview.afterWrite({number});
            // One statement: the bill and the newest numbers, no whole history.
            const QStringList traced = trace.recent();
            const QString statements =
                traced.mid(traced.lastIndexOf(QRegularExpression(".*after the write.*")) + 1).join(u'\n');
            QVERIFY2(statements.contains(QStringLiteral("cislouctu >= ?")) &&
                         statements.contains(QStringLiteral("cislouctu in (?")),
                     qPrintable(statements));
            QVERIFY(!statements.contains(QStringLiteral("order by datumuctu")));
            QCOMPARE(differenceFromStatement(model, check), QString());
            if (round == 10) {
                QVERIFY(waitFor(&overview, SIGNAL(historyLoaded())));
                QCOMPARE(differenceFromStatement(model, check), QString());
            }

            // Theirs: a new bill or a correction, then perhaps an invoice mark.
            if (random.bounded(2) == 0)
                theirs.newBill(QString::number(next++), QDate(2024, 1, 1).addDays(random.bounded(40)));
            else
                theirs.resave(theirs.someBill());
            overview.readChanges();
            QVERIFY(waitFor(&overview, SIGNAL(changesMerged())));
            QCOMPARE(differenceFromStatement(model, check), QString());
            if (random.bounded(3) == 0) {
                theirs.invoice(theirs.someBill());
                overview.reloadHistory();
                QVERIFY(waitFor(&overview, SIGNAL(historyLoaded())));
                QCOMPARE(differenceFromStatement(model, check), QString());
            }
        }
        overview.stop();
    }

    // The window is usable with the newest bills; the history fills in
    // behind without moving the clerk's selection or view, and a search for
    // an older bill waits for it.
    void startShowsTheNewestAndTheHistoryFollows() {
        makeHistory(1500, 8); // more charges than the start reads
        TForm1& f = start();
        QTableView* grid = f.ExrxDBGrid1;
        const int atStart = f.msvyuc->rowCount();
        QVERIFY2(atStart > 100 && atStart < 1500, qPrintable(QString::number(atStart)));
        QVERIFY(!f.billOverview->historyComplete());
        QCOMPARE(f.statusBar()->currentMessage(), QStringLiteral("Načítá se historie účtů…"));
        QCOMPARE(grid->currentIndex().row(), atStart - 1);
        QCOMPARE(f.msvyuc->text(atStart - 1, QStringLiteral("cislouctu")), QStringLiteral("20001500"));

        // The clerk picks a bill halfway up; the view shows a few rows above
        // it (far enough from the end that the view can put them at the top
        // whatever the grid's height).
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const int picked = atStart / 2;
        grid->setCurrentIndex(f.msvyuc->index(picked, 0));
        grid->scrollTo(f.msvyuc->index(picked - 2, 0), QAbstractItemView::PositionAtTop);
        const QString pickedBill = f.msvyuc->text(picked, QStringLiteral("cislouctu"));
        const QString topBill =
            f.msvyuc->text(grid->indexAt(QPoint(1, 1)).row(), QStringLiteral("cislouctu"));

        prompter_.textAnswers.enqueue(QStringLiteral("20000013")); // an old bill, not read at start
        f.hledatet1Click();
        QVERIFY(f.billOverview->historyComplete());
        QCOMPARE(f.msvyuc->rowCount(), 1500);
        QCOMPARE(f.statusBar()->currentMessage(), QString());
        QCOMPARE(f.msvyuc->text(grid->currentIndex().row(), QStringLiteral("cislouctu")),
                 QStringLiteral("20000013"));
        QCOMPARE(differenceFromStatement(*f.msvyuc, ws_->mshotel), QString());

        // Once more, with the history arriving while the clerk waits nowhere.
        grid->setCurrentIndex(f.msvyuc->index(f.msvyuc->find(QStringLiteral("cislouctu"), pickedBill), 0));
        grid->scrollTo(f.msvyuc->index(f.msvyuc->find(QStringLiteral("cislouctu"), topBill), 0),
                       QAbstractItemView::PositionAtTop);
        testdb::exec(QStringLiteral("update re_zkasy set cfakt = 'F1' where cislouctu = '20000026'"));
        testdb::exec(
            QStringLiteral("insert into re_zkasy (cislouctu, pokoj, cisloz, datumuctu, celkem, typ, text) "
                           "values ('19999999', '101', 1, '2023-01-01', 10, 'U', 'stará')"));
        f.billOverview->reloadHistory();
        QVERIFY(waitFor(f.billOverview, SIGNAL(historyLoaded())));
        QCOMPARE(f.msvyuc->rowCount(), 1501);
        QCOMPARE(f.msvyuc->text(grid->currentIndex().row(), QStringLiteral("cislouctu")), pickedBill);
        QCOMPARE(f.msvyuc->text(grid->indexAt(QPoint(1, 1)).row(), QStringLiteral("cislouctu")), topBill);
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(differenceFromStatement(*f.msvyuc, ws_->mshotel), QString());

        // Another workstation put the picked bill into an invoice; the list
        // has not heard of it, opening it for correction asks the server.
        testdb::exec(QStringLiteral("update re_zkasy set cfakt = 'F2', poradovec = 2 where cislouctu = '") +
                     pickedBill + u'\'');
        QCOMPARE(f.msvyuc->text(grid->currentIndex().row(), QStringLiteral("uzfa")), QString());
        prompter_.expectMessages(1);
        f.suitempExrxDBGrid1DblClick();
        QCOMPARE(prompter_.messages.last().text, QStringLiteral("Prošlo fakturou, nelze opravovat!"));
        QCOMPARE(f.msvyuc->text(grid->currentIndex().row(), QStringLiteral("uzfa")), QStringLiteral("F"));
        QCOMPARE(f.msprac->rowCount(), 0);
    }

    // Without the optional indexes the trace says once which would help.
    void missingIndexesNamedInTheTrace() {
        TForm1& f = start();
        f.billOverview->readChanges();
        QVERIFY(waitFor(f.billOverview, SIGNAL(changesMerged())));
        const QString trace = ws_->trace.recent().join(u'\n');
        QCOMPARE(trace.count(QStringLiteral("create index re_zkasy_datumuctu")), 1);
        QCOMPARE(trace.count(QStringLiteral("create index re_zkasy_prehled")), 1);

        testdb::exec(QStringLiteral("create index re_zkasy_datumuctu on re_zkasy (datumuctu)"));
        testdb::exec(
            QStringLiteral("create index re_zkasy_prehled on re_zkasy (cislouctu, pokoj, cisloz, datumuctu, "
                           "celkem, ico, poradovec, cfakt)"));
        Connection db(QStringLiteral("indexes"), nullptr);
        QVERIFY(db.open(testdb::settings(), nullptr));
        QCOMPARE(overviews::missingOptionalIndexes(db), QStringList());
    }
};

QTEST_MAIN(TestOverviews)
#include "tst_overviews.moc"
