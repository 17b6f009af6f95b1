// How long the bill overview takes to open on a large database: opens the
// overview of the given database (made by scripts/bench-db.sh) as the main
// window does, several times.
//
//   overview_bench [database]    (the test server, found as the tests find it)
#include "app/OverviewModel.h"
#include "db/Connection.h"
#include "db/Overviews.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ConnectionSettings settings = testdb::settings();
    settings.database = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("hotel_bench");

    Connection db(QStringLiteral("mshotel"), nullptr);
    QString error;
    if (!db.open(settings, &error)) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(error));
        return 1;
    }
    OverviewModel model(
        {{QStringLiteral("cislouctu"), QStringLiteral("Č. účtu"), {}},
         {QStringLiteral("pokoj"), QStringLiteral("Číslo"), {}},
         {QStringLiteral("datumuctu"), QStringLiteral("Datum účtu"), QStringLiteral("date")}});
    QTableView grid;
    grid.setModel(&model);
    grid.resize(246, 400);
    QList<qint64> runs;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        model.setRows(overviews::bills(db));
        const QModelIndex last = model.index(model.rowCount() - 1, 0);
        grid.setCurrentIndex(last);
        grid.scrollTo(last);
        runs << t.elapsed();
        std::printf("run %d: %d bills listed, last %s, %lld ms\n", run + 1, model.rowCount(),
                    qPrintable(model.text(model.rowCount() - 1, QStringLiteral("cislouctu"))), runs.last());
    }
    std::sort(runs.begin(), runs.end());
    std::printf("median: %lld ms for %d bills\n", runs[runs.size() / 2], model.rowCount());
    return 0;
}
