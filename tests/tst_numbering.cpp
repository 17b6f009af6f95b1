// Bill numbers: the next number of a day lies above every use of the day's
// numbers, in the journal, on bills and in the fiscal records, and two
// workstations never take the same one.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Numbering.h"
#include "db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

class TestNumbering : public QObject {
    Q_OBJECT
    std::unique_ptr<Connection> db_;

    // Runs the statement once for each comma-separated entry of the list, with the entry put in
    // place of %1; an empty list runs nothing, which is how a row without journal, bills or fiscal
    // numbers is set up.
    static void insertAll(const QString& list, const QString& statement) {
        for (const QString& n : list.split(u',', Qt::SkipEmptyParts))
            testdb::exec(statement.arg(n));
    }

private Q_SLOTS:
    // Each test function starts from a freshly reset hotel database with its own connection, so
    // rows inserted by one data row never reach the next.
    void init() {
        testdb::resetHotel();
        db_ = std::make_unique<Connection>(QStringLiteral("numbering"), nullptr);
        QVERIFY(db_->open(testdb::settings(), nullptr));
    }
    // Drops the connection before the next init resets the database.
    void cleanup() { db_.reset(); }

    // Each row lists the numbers already used in the three places and the number next must then
    // return for the same day; numbers of other days and texts of another length must not raise
    // it.
    void next_data() {
        QTest::addColumn<QString>("journal"); // cidok of other modules' documents and of bills
        QTest::addColumn<QString>("bills");   // cislouctu in re_zkasy
        QTest::addColumn<QString>("fiscal");  // uctenka_cislo in eet
        QTest::addColumn<qint64>("next");
        QTest::newRow("first of the day") << ""
                                          << ""
                                          << "" << qint64(26062001);
        // Only 26062007 has the day's form; the seven- and nine-digit values are ignored, giving
        // 26062007 + 1.
        QTest::newRow("another module's document") << "26062007,2606200,260620099"
                                                   << ""
                                                   << "" << qint64(26062008);
        QTest::newRow("yesterday's do not count") << "26061050"
                                                  << "26061051"
                                                  << "26061052" << qint64(26062001);
        // The count after 26062999 is not wrapped within three digits: 26062999 + 1 = 26063000.
        QTest::newRow("999 carries into the day") << "26062999"
                                                  << ""
                                                  << "" << qint64(26063000);
        // A company bill moved into an invoice has lost its journal row, yet
        // its number is taken.
        QTest::newRow("invoiced bill without journal row") << "26062001"
                                                           << "26062001,26062002"
                                                           << "26062002" << qint64(26062003);
        QTest::newRow("fiscal record only") << "26062001"
                                            << ""
                                            << "26062004" << qint64(26062005);
        // 260620050, 2606205 and 2606209 are ignored, leaving 26062003 as the highest, hence
        // 26062004.
        QTest::newRow("longer and shorter texts ignored") << ""
                                                          << "260620050,2606205,26062003"
                                                          << "2606209" << qint64(26062004);
    }
    void next() {
        QFETCH(QString, journal);
        QFETCH(QString, bills);
        QFETCH(QString, fiscal);
        QFETCH(qint64, next);
        // Journal numbers go in unquoted as numbers, bill and fiscal numbers as quoted texts,
        // matching how the rows above are written.
        insertAll(journal, QStringLiteral("insert into pokladna (typ, cidok) values ('XX', %1)"));
        insertAll(bills, QStringLiteral("insert into re_zkasy (pokoj, cislouctu) values ('1', '%1')"));
        insertAll(fiscal, QStringLiteral("insert into eet (uctenka_cislo) values ('%1')"));
        // The lock is taken before the transaction opens, the same order the stations keep in
        // twoAtOnce.
        numbering::Lock lock(*db_);
        Transaction t(*db_);
        QCOMPARE(numbering::next(*db_, QDate(2026, 3, 3)), next);
    }

    // Two connections take numbers and write them at once: the lock keeps
    // every number single.
    void twoAtOnce() {
        const int perStation = 40;
        // Shared by both threads, so it is atomic; any failed open or error thrown on either
        // station makes the test fail.
        std::atomic<int> failures{0};
        auto station = [&](int s) {
            // Each thread opens its own connection under its own name.
            Connection db(QStringLiteral("station%1").arg(s), nullptr);
            if (!db.open(testdb::settings(), nullptr)) {
                ++failures;
                return;
            }
            for (int i = 0; i < perStation; ++i) {
                try {
                    // The lock is held across every retry of the transaction, so a retried attempt
                    // reads next again under the same lock.
                    numbering::Lock lock(db);
                    retryOnLockConflict([&] {
                        Transaction t(db);
                        const qint64 n = numbering::next(db, QDate(2026, 3, 3));
                        // Half the numbers only reach the bills, as an
                        // invoiced bill's do.
                        if (i % 2)
                            db.exec(QStringLiteral("insert into pokladna (typ, cidok) values ('UB', ?)"),
                                    {n});
                        db.exec(QStringLiteral("insert into re_zkasy (pokoj, cislouctu) values (?, ?)"),
                                {QString::number(s), QString::number(n)});
                        t.commit();
                    });
                } catch (const DbError& e) {
                    qWarning("station %d: %s", s, qPrintable(e.message()));
                    ++failures;
                }
            }
        };
        // Both stations number bills for the same day at once.
        std::unique_ptr<QThread> a(QThread::create(station, 0)), b(QThread::create(station, 1));
        a->start();
        b->start();
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        QCOMPARE(failures.load(), 0);
        // 80 distinct numbers prove that no number was taken twice.
        QCOMPARE(testdb::scalar(QStringLiteral("select count(distinct cislouctu) from re_zkasy")).toInt(),
                 2 * perStation);
        // The highest being 26062000 + 80 = 26062080 shows the numbers run from 26062001 with no
        // gap, although odd rounds wrote no journal row.
        QCOMPARE(testdb::scalar(QStringLiteral("select max(cislouctu) from re_zkasy")).toString(),
                 QString::number(26062000 + 2 * perStation));
    }

    // A lock held elsewhere past the wait is a sentence for the clerk.
    void lockHeldElsewhere() {
        Connection other(QStringLiteral("other"), nullptr);
        QVERIFY(other.open(testdb::settings(), nullptr));
        // The other connection keeps the lock for the whole test.
        numbering::Lock held(other);
        try {
            // The wait given here is 1, and the expected message quotes the same wait.
            numbering::Lock mine(*db_, 1);
            QFAIL("the lock was taken twice");
        } catch (const InputError& e) {
            QCOMPARE(e.text(),
                     QStringLiteral("Účet nelze uložit: jiná stanice právě ukládá a nedokončila to do 1 s. "
                                    "Zkuste to prosím znovu."));
        }
    }
};

QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
