// How long the bill overview takes to open on a large database: fills the
// database hotel of the given server with N bills (three charges each) and
// opens the overview as the main window does, several times.
//
//   overview_bench [bills]    (the test server, found as the tests find it)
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
    const int bills = argc > 1 ? std::atoi(argv[1]) : 150000;
    testdb::resetHotel();
    QElapsedTimer fill;
    fill.start();
    // Bills of the last eight years, about fifty a day, three charges each.
    testdb::exec(
        QStringLiteral(
            "insert into re_zkasy (cisloz, typ, text, pokoj, datum, datumuctu, cislouctu, celkem, kdo, ico, "
            "poradovec, modul) "
            "select b.seq, t.typ, t.text, concat(100 + b.seq mod 60), "
            "date('2018-10-01') + interval (b.seq div 50) day, "
            "date('2018-10-01') + interval (b.seq div 50) day, "
            "concat(date_format(date('2018-10-01') + interval (b.seq div 50) day, '%y'), "
            "lpad(dayofyear(date('2018-10-01') + interval (b.seq div 50) day), 3, '0'), "
            "lpad(b.seq mod 50 + 1, 3, '0')), t.celkem, 'Host', if(b.seq mod 7 = 0, '12345678', ''), "
            "if(b.seq mod 14 = 0, 1, 0), 'HOTEL' "
            "from seq_1_to_%1 b cross join (select 'U' typ, 'Ubytování' text, 1200 celkem union all "
            "select 'R', 'Restaurace', 350 union all select 'M', 'Poplatek', 60) t")
            .arg(bills));
    std::printf("filled %d bills (%d charges) in %.1f s\n", bills, bills * 3, fill.elapsed() / 1000.0);

    Connection db(QStringLiteral("mshotel"), nullptr);
    QString error;
    if (!db.open(testdb::settings(), &error)) {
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
        model.setRows(overviews::fetch(db, overviews::billsStatement()));
        const QModelIndex last = model.index(model.rowCount() - 1, 0);
        grid.setCurrentIndex(last);
        grid.scrollTo(last);
        runs << t.elapsed();
        std::printf("run %d: %d bills listed, last %s, %lld ms\n", run + 1, model.rowCount(),
                    qPrintable(model.text(model.rowCount() - 1, QStringLiteral("cislouctu"))), runs.last());
    }
    std::sort(runs.begin(), runs.end());
    std::printf("median: %lld ms for %d bills\n", runs[runs.size() / 2], bills);
    return 0;
}
