// How long opening a room takes on the benchmark database, against the
// least the database needs: the same statements run directly on the same
// connection.
//
//   open_room_bench [database] [room]   (the test server, found as the tests find it)
#include "bench/BenchSupport.h"
#include "db/WorkTable.h"
#include "workspace/Opening.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    bench::database = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("hotel_bench");
    const QString room = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("150");
    bench::Station station(QStringLiteral("BENCH01"));
    Workstation& ws = station.ws;
    const QDate today = QDate::currentDate();

    int rows = 0;
    const double operation = bench::timedMedian(
        [&] {
            workspace::openRoom(ws, room, today);
            rows = ws.bill.loadedIdents.size();
        },
        7);
    Connection& db = ws.mshotel;
    const QString t = ws.bill.pracTab;
    const double floor = bench::timedMedian([&] { bench::openRoomDirectly(db, t, room); }, 7);
    worktable::drop(db, t);
    std::printf("open room %s (%d charges): %.1f ms; its statements alone: %.1f ms; ratio %.2f\n",
                qPrintable(room), rows, operation, floor, operation / floor);
    return 0;
}
