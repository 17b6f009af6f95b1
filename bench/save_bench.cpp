// Saving bills on the benchmark database: one 50-charge bill (with the
// fiscal library's test double) against the same statements run directly,
// and two workstations saving bills at the same time. The bills it makes
// are removed again, so the database stays as generated.
//
//   save_bench [database] [bills per workstation]
#include "bench/BenchSupport.h"
#include "db/DbError.h"
#include "db/Numbering.h"
#include "db/WorkTable.h"
#include "fiscal/Registration.h"
#include "platform/Clock.h"
#include "platform/ModalRunner.h"
#include "settlement/Save.h"
#include "station/Workstation.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "workspace/Opening.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>

using namespace bench;

// Times a single save against its bare statements, then runs two threads with their own
// workstations saving at once, and checks the database's counts afterwards.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    database = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("hotel_bench");
    // A non-numeric argument reads as 0 through atoi, which leaves the concurrent part with no
    // bills to save.
    const int perStation = argc > 2 ? std::atoi(argv[2]) : 500;

    Station one(QStringLiteral("BENCH00"));
    Workstation& ws = one.ws;
    // Removes bench rows from earlier runs, so room names reused below start out empty.
    removeBenchRows(ws.mshotel);
    if (!ws.eetLib.load(QStringLiteral(EET_DOUBLE_DIR)))
        qFatal("test double not found");
    QList<qint64> operation, direct;
    // Seven pairs of fresh rooms, each filled with a copy of room 150's charges: one room saved
    // through the program, the other by the bare statements.
    for (int run = 0; run < 7; ++run) {
        const QString room = QStringLiteral("BENCH%1").arg(run);
        chargesFor(ws.mshotel, QStringLiteral("150"), room);
        workspace::openRoom(ws, room, QDate::currentDate());
        const settlement::SaveRequest request{false, QDate::currentDate(), QDate::currentDate(), QString(),
                                              QDateTime::currentDateTime()};
        // Preparing is not timed; only the save with its registration is.
        const settlement::Prepared bill = *settlement::prepare(ws, request);
        QElapsedTimer t;
        t.start();
        settlement::save(ws, bill, request, fiscal::directSender(ws));
        operation << t.nsecsElapsed() / 1000;

        const QString other = QStringLiteral("BENCHD%1").arg(run);
        chargesFor(ws.mshotel, QStringLiteral("150"), other);
        workspace::openRoom(ws, other, QDate::currentDate());
        // The bill number is taken before the timer restarts, so numbering is outside the direct
        // measurement.
        const QString number = QString::number(numbering::next(ws.mshotel, QDate::currentDate()));
        t.restart();
        saveDirectly(ws.mshotel, ws.bill.pracTab, other, number);
        direct << t.nsecsElapsed() / 1000;
    }
    std::printf(
        "save a 50-charge bill with registration (test double): %.1f ms; its statements alone: %.1f ms; "
        "ratio %.2f\n",
        median(operation), median(direct), median(operation) / median(direct));
    // Clears the single-save rooms before the concurrent part fills its own.
    removeBenchRows(ws.mshotel);

    // Two workstations, each saving its own rooms' bills of ten charges.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < perStation; ++i)
            ws.mshotel.exec(
                QStringLiteral("insert into re_zkasy (pokoj, typ, text, celkem, cislouctu, cisloz, modul) "
                               "select ?, 'R', 'Oběd', 100, '', 1, 'HOTEL' from seq_1_to_10"),
                {QStringLiteral("BENCH%1-%2").arg(s).arg(i)});
    // Atomic because both threads increment it.
    std::atomic<int> failures{0};
    // Each thread builds its own Station, named BENCH10 or BENCH11, and so works on its own
    // workstation and connection; it opens and saves the rooms BENCH<s>-0 onward, made above with
    // ten charges each.
    auto station = [&](int s) {
        Station st(QStringLiteral("BENCH%1").arg(s + 10));
        for (int i = 0; i < perStation; ++i) {
            try {
                workspace::openRoom(st.ws, QStringLiteral("BENCH%1-%2").arg(s).arg(i), QDate::currentDate());
                // This request passes empty dates, unlike the single save above.
                const settlement::SaveRequest request{false, {}, {}, QString(), QDateTime::currentDateTime()};
                settlement::save(st.ws, *settlement::prepare(st.ws, request), request,
                                 fiscal::directSender(st.ws));
            } catch (const DbError& e) {
                std::fprintf(stderr, "station %d: %s\n", s, qPrintable(e.message()));
                ++failures;
            } catch (const InputError& e) {
                std::fprintf(stderr, "station %d: %s\n", s, qPrintable(e.text()));
                ++failures;
            }
        }
        // Each thread drops its own work table when it is done.
        worktable::drop(st.ws.mshotel, st.ws.bill.pracTab);
    };
    QElapsedTimer wall;
    wall.start();
    // QThread::create runs the lambda with 0 in one thread and 1 in the other.
    std::unique_ptr<QThread> a(QThread::create(station, 0)), b(QThread::create(station, 1));
    a->start();
    b->start();
    a->wait();
    b->wait();
    const double seconds = wall.elapsed() / 1000.0;
    // Counts distinct bill numbers, distinct journal numbers and charge rows for the concurrent
    // rooms only, since 'BENCH%-%' needs a dash and the single-save rooms have none. With all 500
    // per station saved, that is 1000, 1000 and 10000.
    QSqlQuery check = ws.mshotel.select(QStringLiteral(
        "select count(distinct r.cislouctu), count(distinct p.cidok), count(*) from re_zkasy r "
        "join pokladna p on p.cidok = r.cislouctu where r.pokoj like 'BENCH%-%'"));
    check.next();
    // The time per bill is the wall time over both stations' bills: 20 s for 500 each gives 20 ms
    // a bill.
    std::printf("two workstations, %d bills each at the same time: %.1f s (%.1f ms a bill); %d bills with %d "
                "journal numbers and %d charges saved, %d failures\n",
                perStation, seconds, seconds * 1000 / (2 * perStation), check.value(0).toInt(),
                check.value(1).toInt(), check.value(2).toInt(), failures.load());
    // Leaves the database as generated, removing the concurrent rooms and their bills.
    removeBenchRows(ws.mshotel);
    worktable::drop(ws.mshotel, ws.bill.pracTab);
    // Any failed bill makes the exit status 1.
    return failures == 0 ? 0 : 1;
}
