// How long opening a room takes on the benchmark database, against the
// least the database needs: the same statements run directly on the same
// connection.
//
//   open_room_bench [database] [room]   (the test server, found as the tests find it)
#include "app/Workstation.h"
#include "db/WorkTable.h"
#include "platform/Clock.h"
#include "platform/ModalRunner.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "workspace/Opening.h"
#include "bench/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

qint64 medianMs(const std::function<void()>& run, int times = 7) {
    QList<qint64> runs;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        runs << t.nsecsElapsed() / 1000;
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString database = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("hotel_bench");
    const QString room = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("150");
    ScriptedPrompter prompter;
    QtModalRunner modal;
    FakeSystemInfo system;
    SystemClock clock;
    Workstation ws(QDir::currentPath(), QStringLiteral("trask"), Seams{prompter, modal, system, clock, nullptr});
    ConnectionSettings settings = testdb::settings();
    settings.database = database;
    QString error;
    if (!ws.mshotel.open(settings, &error)) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(error));
        return 1;
    }
    ws.bill.pracTab = QStringLiteral("BENCH01");
    const QDate today = QDate::currentDate();

    int rows = 0;
    const qint64 operation = medianMs([&] {
        workspace::openRoom(ws, room, today);
        rows = ws.bill.loadedIdents.size();
    });
    Connection& db = ws.mshotel;
    const QString t = ws.bill.pracTab;
    const qint64 floor = medianMs([&] { bench::openRoomDirectly(db, t, room); });
    worktable::drop(db, t);
    std::printf("open room %s (%d charges): %.1f ms; its statements alone: %.1f ms; ratio %.2f\n",
                qPrintable(room), rows, operation / 1000.0, floor / 1000.0, double(operation) / double(floor));
    return 0;
}
