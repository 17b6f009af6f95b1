// The receipt printer through CUPS: a private scheduler with two raw queues,
// each sending to a listener of its own, and the printer list and jobs as
// the program sees them.
#include <QtGlobal>

#if defined(NOCLEX_HAVE_CUPS)

#include "platform/CupsRawPrinter.h"
#include "tests/support/Ports.h"
#include "tests/support/PrivateCups.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <memory>

namespace {

QByteArray joined(const QList<QByteArray>& blocks) {
    QByteArray all;
    for (const QByteArray& b : blocks)
        all += b;
    return all;
}

// A DPL text record: rotation 1, the font, multipliers 1 and 1, size 000,
// the row, column 0005, the text, CR.
QByteArray record(char font, int row, const QByteArray& text) {
    return QByteArray("1") + font + "11000" + QByteArray::number(row).rightJustified(4, '0') + "0005" + text +
           "\r";
}

// The label of a receipt as the printer gets it: a logo image, the set-up
// commands, the text records from the bottom line up, the cut.
QList<QByteArray> receiptLabel() {
    return {
        QByteArray("\x1b*LOGO\r\x00\x01\x7f\x80\xfe\xff", 13),
        "\x02n\r",
        "\x02"
        "c0290\r",
        "\x02M0320\r",
        "\x02L\r",
        "D22\r",
        "1Y11000"
        "0060"
        "0050LOGO\r",
        "D11\r",
        record('1', 20, "  01.02.2026  10:11:12"),
        record('2', 25, "Pivo 2 \xd7 45,00;"),
        record('2', 35, "Danovy doklad                   00000042"),
        record('4', 45, "   VYUCTOVANI POBYTU   "),
        "D21\r",
        "\x02o",
    };
}

} // namespace

class TestRawPrinter : public QObject {
    Q_OBJECT
    // Created in this order; CUPS lists them by name: Bar, Recepce.
    const QStringList queues_{QStringLiteral("Recepce"), QStringLiteral("Bar")};
    std::unique_ptr<PrivateCups> cups_;

    // The jobs the scheduler knows of, finished ones included.
    int jobsInScheduler() const {
        QString listed;
        if (!cups_->command(QStringLiteral("lpstat"),
                            {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")}, &listed))
            return -1;
        return int(listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }

private Q_SLOTS:
    void initTestCase() {
        cups_ = std::make_unique<PrivateCups>(queues_);
        QVERIFY2(cups_->isRunning(), qPrintable(cups_->error()));
        QCOMPARE(qEnvironmentVariable("CUPS_SERVER"), cups_->server());
    }

    void cleanupTestCase() { cups_.reset(); }

    void listsTheQueuesInTheOrderOfCups() {
        CupsRawPrinter printer;
        QCOMPARE(printer.printers(), QStringList({QStringLiteral("Bar"), QStringLiteral("Recepce")}));
    }

    void jobArrivesByteForByte_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QList<QByteArray>>("blocks");

        QTest::newRow("second printer, receipt label") << 1 << QStringLiteral("Recepce") << receiptLabel();

        QList<QByteArray> everyByte;
        for (int b = 0; b < 256; ++b)
            everyByte.append(QByteArray(1, char(b)));
        QTest::newRow("second printer, every byte value as a block of its own")
            << 1 << QStringLiteral("Recepce") << everyByte;

        QByteArray large(300000, Qt::Uninitialized);
        QRandomGenerator random(11);
        for (char& c : large)
            c = char(random.bounded(256));
        QTest::newRow("first printer, a large block, an empty one, a short one")
            << 0 << QStringLiteral("Bar")
            << QList<QByteArray>{large, QByteArray(), QByteArray("\x00\r\x02o", 4)};
    }

    void jobArrivesByteForByte() {
        QFETCH(int, index);
        QFETCH(QString, queue);
        QFETCH(QList<QByteArray>, blocks);
        const QString other = queue == queues_[0] ? queues_[1] : queues_[0];
        const int number = cups_->jobCount(queue) + 1;
        const int otherJobs = cups_->jobCount(other);

        CupsRawPrinter printer;
        QString error;
        QVERIFY2(printer.print(index, blocks, &error), qPrintable(error));
        const std::optional<QByteArray> received = cups_->waitForJob(queue, number);
        QVERIFY2(received, qPrintable(QStringLiteral("job %1 did not reach %2").arg(number).arg(queue)));
        QCOMPARE(received->size(), joined(blocks).size());
        QVERIFY(*received == joined(blocks));
        QCOMPARE(cups_->jobCount(other), otherJobs);
    }

    // What a person reads of the printer's last label: each text record's
    // row and text, top line first, in UTF-8.
    void listenerRendersTheLastLabel() {
        const QString queue = QStringLiteral("Bar");
        const int number = cups_->jobCount(queue) + 1;
        CupsRawPrinter printer;
        QString error;
        // An earlier label in the same job is not shown.
        const QList<QByteArray> twoLabels =
            QList<QByteArray>{"\x02L\r", record('3', 99, "earlier label"), "E\r"} + receiptLabel();
        QVERIFY2(printer.print(0, twoLabels, &error), qPrintable(error));
        QVERIFY(cups_->waitForJob(queue, number));
        QCOMPARE(cups_->lastText(queue), QStringLiteral("row 0045:    VYUCTOVANI POBYTU   \n"
                                                        "row 0035: Danovy doklad                   00000042\n"
                                                        "row 0025: Pivo 2 × 45,00;\n"
                                                        "row 0020:   01.02.2026  10:11:12\n"));
    }

    // Refused before the scheduler is asked for a job: no job anywhere.
    void refusedWithoutAJob_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<QByteArray>>("blocks");
        QTest::addColumn<QString>("reason");
        QTest::newRow("number just past the last")
            << 2 << receiptLabel() << QStringLiteral("Tiskárna č. 3 není nainstalována (nainstalované: 2).");
        QTest::newRow("number far past")
            << 9 << receiptLabel() << QStringLiteral("Tiskárna č. 10 není nainstalována (nainstalované: 2).");
        QTest::newRow("number before the first")
            << -1 << receiptLabel() << QStringLiteral("Tiskárna č. 0 není nainstalována (nainstalované: 2).");
        QTest::newRow("no blocks") << 0 << QList<QByteArray>()
                                   << QStringLiteral("Tisková úloha neobsahuje žádná data.");
        QTest::newRow("empty blocks only") << 1 << QList<QByteArray>{QByteArray(), QByteArray()}
                                           << QStringLiteral("Tisková úloha neobsahuje žádná data.");
    }

    void refusedWithoutAJob() {
        QFETCH(int, index);
        QFETCH(QList<QByteArray>, blocks);
        QFETCH(QString, reason);
        const int known = jobsInScheduler();
        QVERIFY(known >= 0);
        const int bar = cups_->jobCount(QStringLiteral("Bar"));
        const int recepce = cups_->jobCount(QStringLiteral("Recepce"));

        CupsRawPrinter printer;
        QString error;
        QVERIFY(!printer.print(index, blocks, &error));
        QCOMPARE(error, reason);
        QCOMPARE(jobsInScheduler(), known);
        QTest::qWait(300);
        QCOMPARE(cups_->jobCount(QStringLiteral("Bar")), bar);
        QCOMPARE(cups_->jobCount(QStringLiteral("Recepce")), recepce);
    }

    void printerThatRefusesJobs() {
        const QString queue = QStringLiteral("Bar");
        QString output;
        QVERIFY2(cups_->command(QStringLiteral("cupsreject"), {queue}, &output), qPrintable(output));
        auto accept = qScopeGuard([&] { cups_->command(QStringLiteral("cupsaccept"), {queue}); });
        const int known = jobsInScheduler();
        const int arrived = cups_->jobCount(queue);

        CupsRawPrinter printer;
        QString error;
        QVERIFY(!printer.print(0, receiptLabel(), &error));
        QVERIFY2(error.startsWith(QStringLiteral("Tiskárna „Bar“ tiskovou úlohu odmítla (")),
                 qPrintable(error));
        // CUPS's own words follow.
        QVERIFY2(error.contains(QStringLiteral("not accepting")), qPrintable(error));
        QCOMPARE(jobsInScheduler(), known);

        // Accepting again, the printer prints.
        accept.dismiss();
        QVERIFY(cups_->command(QStringLiteral("cupsaccept"), {queue}));
        QVERIFY2(printer.print(0, {"ok"}, &error), qPrintable(error));
        const std::optional<QByteArray> job = cups_->waitForJob(queue, arrived + 1);
        QVERIFY(job);
        QCOMPARE(*job, QByteArray("ok"));
    }

    void noServer_data() {
        QTest::addColumn<QString>("server");
        const QString socket = cups_->folder() + QStringLiteral("/nobody.sock");
        QTest::newRow("socket file that is not there") << socket;
        QTest::newRow("loopback port nobody listens on")
            << QStringLiteral("127.0.0.1:%1").arg(freeLocalPort());
    }

    void noServer() {
        QFETCH(QString, server);
        qputenv("CUPS_SERVER", server.toLocal8Bit());
        auto back = qScopeGuard([&] { qputenv("CUPS_SERVER", cups_->server().toLocal8Bit()); });

        CupsRawPrinter printer;
        QCOMPARE(printer.printers(), QStringList());
        QString error;
        QVERIFY(!printer.print(0, receiptLabel(), &error));
        QCOMPARE(error, QStringLiteral("Tiskový server CUPS „%1“ není dostupný.").arg(server));

        // The server is looked up on every call: back on the private one,
        // the same object sees its printers again.
        back.dismiss();
        qputenv("CUPS_SERVER", cups_->server().toLocal8Bit());
        QCOMPARE(printer.printers().size(), 2);
    }

    // A scheduler that answers but has no printer: an empty list, and the
    // number is reported as not installed (not as a missing server).
    void serverWithoutPrinters() {
        {
            PrivateCups empty({QStringLiteral("Jedina")});
            QVERIFY2(empty.isRunning(), qPrintable(empty.error()));
            QString output;
            QVERIFY2(empty.command(QStringLiteral("lpadmin"),
                                   {QStringLiteral("-x"), QStringLiteral("Jedina")}, &output),
                     qPrintable(output));
            CupsRawPrinter printer;
            QCOMPARE(printer.printers(), QStringList());
            QString error;
            QVERIFY(!printer.print(0, {"x"}, &error));
            QCOMPARE(error, QStringLiteral("Tiskárna č. 1 není nainstalována (nainstalované: 0)."));
        }
        // The second scheduler put CUPS_SERVER back as it found it.
        QCOMPARE(qEnvironmentVariable("CUPS_SERVER"), cups_->server());
    }
};

#else

#include <QTest>

// Where CUPS is not built, there is no CUPS printer to test.
class TestRawPrinter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cupsNotBuilt() { QSKIP("This build has no CUPS printer."); }
};

#endif

QTEST_GUILESS_MAIN(TestRawPrinter)
#include "tst_rawprinter.moc"
