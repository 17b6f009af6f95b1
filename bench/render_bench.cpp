// How long a long bill takes to render to PDF: the open charges of a room
// of the benchmark database (K40 has 300) as a Czech bill.
//
//   render_bench [database] [room] [pdf to keep]
#include "bench/BenchSupport.h"
#include "core/Cp1250.h"
#include "db/WorkTable.h"
#include "printing/BillForm.h"
#include "printing/Dpl.h"
#include "printing/Printout.h"
#include "printing/Receipt.h"
#include "workspace/Opening.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    bench::database = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("hotel_bench");
    const QString room = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("K40");
    const QString keep =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::temp().filePath(QStringLiteral("bill.pdf"));
    bench::Station station(QStringLiteral("BENCH02"));
    Workstation& ws = station.ws;
    ws.identity.Item0 = QStringLiteral("Hotel Na Vyhlídce");
    workspace::openRoom(ws, room, QDate::currentDate());
    printing::BillForm form(printing::Language::Czech);
    const printing::Pass pass = printing::passOverCharges(ws);
    const QList<report::Row> rows = printing::prepareBill(
        ws, form, pass, {4, QString()}, QDate::currentDate().addDays(-3), QDate::currentDate());
    QList<qint64> runs;
    int pages = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        pages = form.renderPdf(keep, rows);
        runs << t.elapsed();
    }
    std::sort(runs.begin(), runs.end());
    std::printf("bill of %lld charges rendered to PDF (%d pages): median %lld ms\n", qlonglong(rows.size()),
                pages, runs[runs.size() / 2]);

    // The till receipt of the same charges: the file and the label stream,
    // the program's own time apart from the database.
    ws.mshotel.exec(QStringLiteral("update ") + ws.bill.pracTab +
                    QStringLiteral(" set cislouctu = '99999999'"));
    receipt::Input in;
    in.item0 = ws.identity.Item0;
    in.billNumber = QStringLiteral("99999999");
    in.items = rows;
    in.now = QDateTime::currentDateTime();
    QList<qint64> build;
    qsizetype bytes = 0;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer t;
        t.start();
        QList<QByteArray> lines;
        for (const QString& line : receipt::lines(in))
            lines << cp1250::encode(line);
        const dpl::Stream stream = dpl::build(lines, std::nullopt);
        build << t.nsecsElapsed() / 1000;
        bytes = 0;
        for (const QByteArray& b : stream.blocks)
            bytes += b.size();
    }
    std::sort(build.begin(), build.end());
    std::printf("receipt of %lld charges: lines and label stream (%lld bytes) built in %.2f ms (median)\n",
                qlonglong(in.items.size()), qlonglong(bytes), build[build.size() / 2] / 1000.0);
    worktable::drop(ws.mshotel, ws.bill.pracTab);
    return 0;
}
