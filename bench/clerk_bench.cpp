// The clerk's operations on the benchmark database, each against the least
// the database needs (the same statements run directly): start to a usable
// main window, opening a saved bill, the list of a month as PDF, and the
// program's peak memory. Prints one table and writes it as CSV.
//
//   clerk_bench [database] [csv file]
#include "app/OverviewModel.h"
#include "app/sport.h"
#include "bench/BenchSupport.h"
#include "core/Cp1250.h"
#include "db/Lists.h"
#include "db/Numbering.h"
#include "db/Overviews.h"
#include "fiscal/Registration.h"
#include "platform/Clock.h"
#include "platform/ModalRunner.h"
#include "printing/BillForm.h"
#include "printing/Dpl.h"
#include "printing/Printout.h"
#include "printing/Receipt.h"
#include "printing/seznam.h"
#include "settlement/Save.h"
#include "station/Workstation.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "workspace/Opening.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// One row of the printed table and the CSV: ms is the measured median, floorMs the median of the
// same work done directly (0 when there is none), goalRatio the largest allowed ms/floorMs and
// goalMs the largest allowed ms; a goal of 0 is not checked, since the output loop tests each only
// when it is above 0.
struct Line {
    QString operation;
    double ms = 0, floorMs = 0, goalRatio = 0, goalMs = 0;
};

// Returns the process's peak resident set in kilobytes, read from the VmHWM line of the Linux
// /proc status file; gives -1 when the file cannot be opened or has no such line.
long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString database = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("hotel_bench");
    const QString csv = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("clerk_bench.csv");
    // An unset, non-numeric or non-positive variable reads as 0 or less here, so the run count
    // falls back to 3.
    const int runs = qEnvironmentVariableIntValue("NOCLEX_BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("NOCLEX_BENCH_RUNS")
                         : 3;
    QTemporaryDir programDir;
    const ConnectionSettings s = testdb::settings();
    // The MySQL section takes the test server's host, user, password and port, with CRLF line
    // ends; this directory and the name "trask" are handed to every Workstation built below.
    QFile ini(QDir(programDir.path()).filePath(QStringLiteral("trask.INI")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[MySQL]\r\nIP=%1\r\nUser=%2\r\nPassword=%3\r\nPort=%4\r\n")
                  .arg(s.host, s.user, s.password)
                  .arg(s.port)
                  .toLatin1());
    ini.close();
    ScriptedPrompter prompter;
    QtModalRunner modal;
    FakeSystemInfo system;
    SystemClock clock;
    QList<Line> lines;

    // Start: the main window made, connected, the open rooms and the newest
    // bills read, shown: the window is usable. The history follows behind.
    std::unique_ptr<Workstation> ws;
    std::unique_ptr<TForm1> form;
    QList<qint64> historyUs;
    QList<qint64> startUs;
    // Taken once, after the first start, so it reflects a cold start and not memory kept from
    // earlier runs.
    long peakKb = 0;
    for (int run = 0; run < runs; ++run) {
        // The form was built on the old workstation, so it must go before ws is replaced below;
        // waiting for its history first keeps a background load from the previous run out of this
        // run's timing.
        if (form) { // the last start's history is let in first, untimed
            form->billOverview->waitForHistory();
            form.reset();
        }
        QElapsedTimer t;
        t.start();
        // A fresh workstation each run, so every start connects and reads from nothing.
        ws = std::make_unique<Workstation>(programDir.path(), QStringLiteral("trask"),
                                           Seams{prompter, modal, system, clock, nullptr});
        ws->settings.database = database;
        form = std::make_unique<TForm1>(*ws, StartArgument::parse(QStringLiteral("H")));
        form->FormCreate();
        form->show();
        // Lets the events queued by show() be handled before the clock stops, so the time covers a
        // window that is actually drawn.
        QCoreApplication::processEvents();
        startUs << t.nsecsElapsed() / 1000;
        if (run == 0)
            peakKb = peakResidentKb();
    }
    const double start = bench::median(startUs);
    // Everything below uses the workstation and form of the last start run.
    Connection& db = ws->mshotel;
    // The floor is only the three reads the start needs, with no window, run the same number of
    // times.
    const double startFloor = bench::timedMedian(
        [&] {
            overviews::lastChargeId(db);
            overviews::billGroupsOf(db, overviews::newestBillsFrom(db, BillOverview::kNewestCharges));
            overviews::openRooms(db);
        },
        runs);
    lines << Line{QStringLiteral("start to a usable window"), start, startFloor, 0, 400};
    {
        QElapsedTimer t;
        t.start();
        // The last start's history is still loading; this times how long it takes to arrive after
        // the window is already usable.
        form->billOverview->waitForHistory();
        lines << Line{QStringLiteral("history in after the window (%1 bills)").arg(form->msvyuc->rowCount()),
                      double(t.nsecsElapsed()) / 1e6, 0, 0, 0};
    }
    // The whole history read again in the background and merged, against
    // the statement of the overview as the window used to read it, and the
    // same rows read in the order of the covering index.
    const double history = bench::timedMedian(
        [&] {
            // The local loop blocks until historyLoaded fires, so each timed run covers the whole
            // background reload and merge.
            form->billOverview->reloadHistory();
            QEventLoop loop;
            QObject::connect(form->billOverview, &BillOverview::historyLoaded, &loop, &QEventLoop::quit);
            loop.exec();
        },
        runs);
    const double partStatement = bench::timedMedian([&] { overviews::bills(db); }, runs);
    const double indexOrdered = bench::timedMedian([&] { overviews::allBillGroups(db); }, runs);
    // Only the comparison with the overview's statement has a goal, at most 1.2 times as long; the
    // index-ordered comparison is reported without one.
    lines << Line{QStringLiteral("whole history, background, vs the overview's statement"), history,
                  partStatement, 1.2, 0};
    lines << Line{QStringLiteral("whole history, background, vs the index-ordered one"), history,
                  indexOrdered, 0, 0};
    // Measured with the whole history loaded, to set beside the peak at start.
    const long peakHistoryKb = peakResidentKb();

    // Opening a saved bill of the decade.
    const QString bill = form->msvyuc->text(form->msvyuc->rowCount() - 1, QStringLiteral("cislouctu"));
    const QString guest = form->msvyuc->text(form->msvyuc->rowCount() - 1, QStringLiteral("cisloz"));
    const double open =
        bench::timedMedian([&] { workspace::openBill(*ws, bill, guest, QDate::currentDate()); }, runs * 3);
    // The work table the open filled; the floor rebuilds that same table by hand each run.
    const QString t = ws->bill.pracTab;
    const double openFloor = bench::timedMedian(
        [&] {
            // The floor redoes the open's table work: recreate the table from the bill's charges,
            // add the puvodni column and an auto-increment key, mark every row 'A', read all rows
            // and sum celkem.
            db.exec(QStringLiteral("drop table if exists ") + t);
            db.exec(QStringLiteral("create table ") + t +
                        QStringLiteral(" (select * from re_zkasy where cislouctu = ? and cisloz = ?)"),
                    {bill, guest});
            db.exec(QStringLiteral("alter table ") + t + QStringLiteral(" add puvodni char(1)"));
            db.exec(QStringLiteral("alter table ") + t +
                    QStringLiteral(" add prac_id int not null auto_increment primary key"));
            db.exec(QStringLiteral("update ") + t + QStringLiteral(" set puvodni = ?"),
                    {QStringLiteral("A")});
            QSqlQuery rows = db.select(QStringLiteral("select * from ") + t, {}, true);
            while (rows.next()) {
            }
            db.select(QStringLiteral("select sum(celkem) as ccel From ") + t, {}, true).next();
        },
        runs * 3);
    // Opening may take at most 1.5 times its bare statements.
    lines << Line{QStringLiteral("open a saved bill"), open, openFloor, 1.5, 0};

    // Opening rooms of 50 and 300 charges.
    for (const QString& room : {QStringLiteral("150"), QStringLiteral("K40")}) {
        // The charge count in the label is read after the timed runs, from what the last open
        // loaded.
        const double ms =
            bench::timedMedian([&] { workspace::openRoom(*ws, room, QDate::currentDate()); }, runs * 3);
        // Uses the same work table t, so both sides write to the same table.
        const double floorMs = bench::timedMedian([&] { bench::openRoomDirectly(db, t, room); }, runs * 3);
        lines << Line{QStringLiteral("open room %1 (%2 charges)").arg(room).arg(ws->bill.loadedIdents.size()),
                      ms, floorMs, 1.5, 0};
    }

    // Saving a bill of the 50 charges of room 150 (copied into rooms of our
    // own), registered through the fiscal library's test double.
    bench::database = database;
    // Without the fiscal test double the save cannot register, so the run aborts.
    if (!ws->eetLib.load(QStringLiteral(EET_DOUBLE_DIR)))
        qFatal("test double not found");
    // Clears bench rows left by an earlier run before new rooms are made.
    bench::removeBenchRows(db);
    QList<qint64> saveUs, directUs;
    // Each run copies room 150's charges into two fresh rooms, one saved through the program and
    // one by the bare statements. Only the save itself is timed: prepare and the direct path's
    // number lookup happen before the clock starts.
    for (int run = 0; run < runs * 2; ++run) {
        const QString room = QStringLiteral("BENCH%1").arg(run);
        bench::chargesFor(db, QStringLiteral("150"), room);
        workspace::openRoom(*ws, room, QDate::currentDate());
        const settlement::SaveRequest request{false, QDate::currentDate(), QDate::currentDate(), QString(),
                                              QDateTime::currentDateTime()};
        const settlement::Prepared prepared = *settlement::prepare(*ws, request);
        QElapsedTimer timer;
        timer.start();
        settlement::save(*ws, prepared, request, fiscal::directSender(*ws));
        saveUs << timer.nsecsElapsed() / 1000;
        const QString other = QStringLiteral("BENCHD%1").arg(run);
        bench::chargesFor(db, QStringLiteral("150"), other);
        workspace::openRoom(*ws, other, QDate::currentDate());
        const QString number = QString::number(numbering::next(db, QDate::currentDate()));
        timer.restart();
        bench::saveDirectly(db, t, other, number);
        directUs << timer.nsecsElapsed() / 1000;
    }
    // Both goals apply: at most 1.5 times the direct save and at most 50 ms.
    lines << Line{QStringLiteral("save a 50-charge bill with registration"), bench::median(saveUs),
                  bench::median(directUs), 1.5, 50};
    // The overviews current after a save, beyond the save: the bill saved
    // read by its number, the newest numbers, the open rooms.
    const QString saved = ws->bill.posledniUcet;
    const double billsRefresh =
        bench::timedMedian([&] { form->billOverview->afterWrite({saved}); }, runs * 3);
    lines << Line{QStringLiteral("bill overview current after a save (beyond it)"), billsRefresh, 0, 0, 50};
    // Adds reloading the open rooms to the bill overview's refresh; both are timed against the
    // same 50 ms goal.
    const double refresh = bench::timedMedian(
        [&] {
            form->billOverview->afterWrite({saved});
            form->msnevyuc->setRows(overviews::openRooms(db));
        },
        runs * 3);
    lines << Line{QStringLiteral("both overviews current after a save (beyond it)"), refresh, 0, 0, 50};
    // Removes this section's rooms and bills so the later steps, and later runs, see the database
    // as generated.
    bench::removeBenchRows(db);

    // A 300-charge bill to PDF, and its till receipt.
    workspace::openRoom(*ws, QStringLiteral("K40"), QDate::currentDate());
    // Gives every charge in the work table the bill number the receipt input uses below.
    db.exec(QStringLiteral("update ") + t + QStringLiteral(" set cislouctu = '99999999'"));
    printing::BillForm billForm(printing::Language::Czech);
    const printing::Pass pass = printing::passOverCharges(*ws);
    // Pass and rows are prepared once, outside the timing, so only renderPdf is measured, against
    // the 500 ms goal.
    const QList<report::Row> billRows = printing::prepareBill(
        *ws, billForm, pass, {4, QString()}, QDate::currentDate().addDays(-3), QDate::currentDate());
    const double pdf = bench::timedMedian(
        [&] { billForm.renderPdf(QDir(programDir.path()).filePath(QStringLiteral("bill.pdf")), billRows); },
        runs);
    lines << Line{QStringLiteral("300-charge bill to PDF"), pdf, 0, 0, 500};
    receipt::Input in;
    in.billNumber = QStringLiteral("99999999");
    in.items = billRows;
    in.now = QDateTime::currentDateTime();
    const double receiptMs = bench::timedMedian(
        [&] {
            // Each run encodes every receipt line to CP1250 and builds the DPL stream from them;
            // an empty stream aborts the run. The goal is 10 ms.
            QList<QByteArray> encoded;
            for (const QString& line : receipt::lines(in))
                encoded << cp1250::encode(line);
            if (dpl::build(encoded, std::nullopt).blocks.isEmpty())
                qFatal("no label");
        },
        runs * 3);
    lines << Line{QStringLiteral("receipt file and DPL stream (300 charges)"), receiptMs, 0, 0, 10};

    // The list of the last month, as PDF.
    Tquickreport4 list;
    // The period runs from yesterday back one month: if today is the 15th, from the 14th of the
    // previous month to the 14th.
    const QDate to = QDate::currentDate().addDays(-1);
    const QDate from = to.addMonths(-1);
    QList<report::Row> rows;
    // Times the query and the rendering together; rows keeps the last run's result for the label's
    // charge count.
    const double listMs = bench::timedMedian(
        [&] {
            rows = lists::billsOfPeriod(db, from, to, lists::Payment::All);
            list.report.renderPdf(QDir(programDir.path()).filePath(QStringLiteral("list.pdf")), rows);
        },
        runs);
    const double listFloor =
        bench::timedMedian([&] { lists::billsOfPeriod(db, from, to, lists::Payment::All); }, runs);
    lines << Line{QStringLiteral("list of a month to PDF (%1 charges)").arg(rows.size()), listMs, listFloor,
                  0, 0};
    // The bare query gets a line of its own, with an absolute 300 ms goal.
    lines << Line{QStringLiteral("list of a month, its statement"), listFloor, 0, 0, 300};

    QFile out(csv);
    out.open(QIODevice::WriteOnly);
    out.write("operation,ms,floor_ms,ratio,goal,result\n");
    std::printf("%-45s %10s %10s %7s %16s %s\n", "operation", "ms", "floor ms", "ratio", "goal", "");
    for (const Line& l : lines) {
        // Without a floor the ratio is 0; 120 ms against a 100 ms floor gives 1.20.
        const double ratio = l.floorMs > 0 ? l.ms / l.floorMs : 0;
        QStringList goals;
        bool met = true;
        // Every set goal must hold for a pass: with goals 1.5 and 50, "<=1.5x <=50ms" passes only
        // if the ratio is at most 1.5 and ms at most 50.
        if (l.goalRatio > 0) {
            goals << QStringLiteral("<=%1x").arg(l.goalRatio);
            met = met && ratio <= l.goalRatio;
        }
        if (l.goalMs > 0) {
            goals << QStringLiteral("<=%1ms").arg(l.goalMs);
            met = met && l.ms <= l.goalMs;
        }
        // A line with no goals shows "-" both as its goal and as its result, never pass or FAIL.
        const QString goal = goals.isEmpty() ? QStringLiteral("-") : goals.join(u' ');
        const QString result = goals.isEmpty() ? QStringLiteral("-")
                               : met           ? QStringLiteral("pass")
                                               : QStringLiteral("FAIL");
        std::printf("%-45s %10.1f %10.1f %7.2f %16s %s\n", qPrintable(l.operation), l.ms, l.floorMs, ratio,
                    qPrintable(goal), qPrintable(result));
        out.write(QStringLiteral("\"%1\",%2,%3,%4,%5,%6\n")
                      .arg(l.operation)
                      .arg(l.ms, 0, 'f', 1)
                      .arg(l.floorMs, 0, 'f', 1)
                      .arg(ratio, 0, 'f', 2)
                      .arg(goal, result)
                      .toUtf8());
    }
    // Kilobytes become megabytes, judged against a fixed 150 MB goal.
    const double peakMb = peakKb / 1024.0;
    std::printf("%-45s %10.1f %10s %7s %16s %s\n", "peak resident memory at start (MB)", peakMb, "-", "-",
                "<=150", peakMb <= 150 ? "pass" : "FAIL");
    out.write(QStringLiteral("\"peak resident memory at start (MB)\",%1,,,<=150,%2\n")
                  .arg(peakMb, 0, 'f', 1)
                  .arg(peakMb <= 150 ? QStringLiteral("pass") : QStringLiteral("FAIL"))
                  .toUtf8());
    // Reported without a goal, for comparison only.
    const double peakHistoryMb = peakHistoryKb / 1024.0;
    std::printf("%-45s %10.1f %10s %7s %16s %s\n", "peak resident memory, history in (MB)", peakHistoryMb,
                "-", "-", "-", "-");
    out.write(QStringLiteral("\"peak resident memory, history in (MB)\",%1,,,-,-\n")
                  .arg(peakHistoryMb, 0, 'f', 1)
                  .toUtf8());
    std::printf("table written to %s\n", qPrintable(QFileInfo(csv).absoluteFilePath()));
    // The window is destroyed here, while the workstation it was built on and the application
    // still exist.
    form.reset();
    return 0;
}
