// The connection, its escaping and the working-table helpers, on the real
// test server.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identifier.h"
#include "db/SqlTrace.h"
#include "db/WorkTable.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

class TestDb : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<SqlTrace> trace_;
    std::unique_ptr<Connection> db_;

    void insertCharge(const QString& room, const QString& text, const QString& billNumberSql) {
        testdb::exec(QStringLiteral("insert into hotel.re_zkasy set pokoj = '%1', text = '%2', typ = 'U', "
                                    "celkem = 100, cislouctu = %3")
                         .arg(room, text, billNumberSql));
    }
    int count(const QString& sql) { return testdb::scalar(sql).toInt(); }

private Q_SLOTS:
    void init() {
        testdb::resetHotel();
        trace_ = std::make_unique<SqlTrace>(dir_.filePath(QStringLiteral("monitor.sql")));
        db_ = std::make_unique<Connection>(QStringLiteral("mshotel"), trace_.get());
        QString error;
        QVERIFY2(db_->open(testdb::settings(), &error), qPrintable(error));
    }
    void cleanup() {
        db_.reset();
        QFile::remove(dir_.filePath(QStringLiteral("monitor.sql")));
    }

    void quotedTextComesBackUnchanged_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("101");
        QTest::newRow("double quote") << QStringLiteral("1\" or \"1\"=\"1");
        QTest::newRow("single quote") << QStringLiteral("O'Neil");
        QTest::newRow("backslash before quote") << QStringLiteral("a\\\" ; drop table re_zkasy; -- ");
        QTest::newRow("trailing backslash") << QStringLiteral("C:\\temp\\");
        QTest::newRow("czech") << QStringLiteral("Žluťoučký kůň");
    }
    void quotedTextComesBackUnchanged() {
        QFETCH(QString, value);
        db_->exec(QStringLiteral("insert into re_zkasy set text = ") + db_->quote(value));
        QSqlQuery q = db_->select(QStringLiteral("select text, count(*) from re_zkasy where text = ") +
                                  db_->quote(value) + QStringLiteral(" group by text"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), value);
        QCOMPARE(count(QStringLiteral("select count(*) from hotel.re_zkasy")), 1);
    }

    void quotingHoldsWithoutBackslashEscapes() {
        testdb::exec(
            QStringLiteral("set global sql_mode = concat(@@global.sql_mode, ',NO_BACKSLASH_ESCAPES')"));
        Connection other(QStringLiteral("nbe"), nullptr);
        QString error;
        const bool opened = other.open(testdb::settings(), &error);
        testdb::exec(
            QStringLiteral("set global sql_mode = replace(@@global.sql_mode, ',NO_BACKSLASH_ESCAPES', '')"));
        QVERIFY2(opened, qPrintable(error));
        const QString value = QStringLiteral("a\\\" or 1=1 -- \\");
        other.exec(QStringLiteral("insert into re_zkasy set text = ") + other.quote(value));
        QCOMPARE(testdb::scalar(QStringLiteral("select text from hotel.re_zkasy")).toString(), value);
    }

    void failedStatementThrowsAndIsTraced() {
        QVERIFY_THROWS_EXCEPTION(DbError, db_->exec(QStringLiteral("select * from no_such_table")));
        QVERIFY(trace_->recent().last().contains(QStringLiteral("no_such_table")));
    }

    void traceKeepsOneLinePerStatementAndTheLastHundred() {
        for (int i = 0; i < 120; ++i)
            db_->select(QStringLiteral("select %1\nas n").arg(i));
        QCOMPARE(trace_->recent().size(), SqlTrace::kKeptInMemory);
        QVERIFY(trace_->recent().last().endsWith(QStringLiteral("msg: select 119 as n")));
        QFile f(trace_->filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QVERIFY(lines.size() > 120); // the file keeps everything
        db_->select(QStringLiteral("select 'Kč' as mena"));
        f.seek(0);
        QVERIFY(f.readAll().contains("select 'K\xE8' as mena\r\n")); // Windows-1250, CR LF
        QVERIFY(!QString::fromUtf8(lines.join()).contains(testdb::settings().password));
    }

    void tableNamesAreChecked_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("usual") << QStringLiteral("RECEPC07") << true;
        QTest::newRow("czech letter") << QStringLiteral("PŘÍJEM12") << true;
        QTest::newRow("underscore") << QStringLiteral("_Unkno07_dof") << true;
        QTest::newRow("digits only") << QStringLiteral("12345607") << false;
        QTest::newRow("blank") << QStringLiteral("A B07") << false;
        QTest::newRow("dot") << QStringLiteral("host.l07") << false;
        QTest::newRow("injection") << QStringLiteral("x; drop table re_zkasy") << false;
        QTest::newRow("backtick") << QStringLiteral("a`b") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void tableNamesAreChecked() {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(isSafeTableName(name), safe);
        if (!safe)
            QVERIFY_THROWS_EXCEPTION(DbError, worktable::drop(*db_, name));
    }

    void roomCopyTakesNullAndEmptyBillNumbersAndEveryColumn() {
        // The suite may have more columns than we know of; they travel too.
        testdb::exec(
            QStringLiteral("alter table hotel.re_zkasy add poznamka varchar(20) not null default ''"));
        testdb::exec(QStringLiteral("alter table hotel.re_zkasy modify cislouctu varchar(10) null"));
        insertCharge(QStringLiteral("101"), QStringLiteral("prázdné"), QStringLiteral("''"));
        insertCharge(QStringLiteral("101"), QStringLiteral("null"), QStringLiteral("null"));
        insertCharge(QStringLiteral("101"), QStringLiteral("uložené"), QStringLiteral("'26001001'"));
        insertCharge(QStringLiteral("102"), QStringLiteral("jiný pokoj"), QStringLiteral("''"));
        testdb::exec(QStringLiteral("update hotel.re_zkasy set poznamka = 'navíc'"));

        const QString table = QStringLiteral("RECEPC07");
        worktable::drop(*db_, table);
        db_->exec(worktable::roomStatement(*db_, table, QStringLiteral("101")));
        worktable::addOriginalFlag(*db_, table);
        QSqlQuery q = db_->select(QStringLiteral("select * from RECEPC07 order by text"));
        QSqlRecord r = q.record();
        const QStringList charges = worktable::chargeColumns(*db_);
        for (int i = 0; i < charges.size(); ++i)
            QCOMPARE(r.fieldName(i), charges[i]); // same columns, same order
        QCOMPARE(r.fieldName(charges.size()), QStringLiteral("puvodni"));
        QStringList texts;
        while (q.next())
            texts.append(q.value(QStringLiteral("text")).toString());
        QCOMPARE(texts, (QStringList{QStringLiteral("null"), QStringLiteral("prázdné")}));

        // Back into re_zkasy: every column of re_zkasy, ident kept, our row key left behind.
        db_->exec(QStringLiteral(
            "delete from re_zkasy where pokoj = '101' and (cislouctu is null or cislouctu = '')"));
        db_->exec(QStringLiteral("update RECEPC07 set cislouctu = '26002001'"));
        worktable::copyRowsToCharges(*db_, table);
        QCOMPARE(count(QStringLiteral("select count(*) from hotel.re_zkasy where cislouctu = '26002001' "
                                      "and poznamka = 'navíc'")),
                 2);
        QCOMPARE(count(QStringLiteral("select count(*) from hotel.re_zkasy")), 4);
    }

    void roomValueCannotChangeTheStatement() {
        insertCharge(QStringLiteral("101"), QStringLiteral("a"), QStringLiteral("''"));
        const QString table = QStringLiteral("RECEPC08");
        db_->exec(worktable::roomStatement(*db_, table, QStringLiteral("x\" or \"1\"=\"1")));
        QCOMPARE(count(QStringLiteral("select count(*) from hotel.RECEPC08")), 0);
    }

    void billCopyTakesOneBillOfOneGuest() {
        testdb::exec(
            QStringLiteral("insert into hotel.re_zkasy (pokoj, text, cislouctu, cisloz) values "
                           "('101','a','26001001',7), ('101','b','26001001',7), ('101','c','26001001',8),"
                           "('101','d','26001002',7)"));
        const QString table = QStringLiteral("RECEPC09");
        worktable::drop(*db_, table);
        db_->exec(worktable::billStatement(*db_, table, QStringLiteral("26001001"), QStringLiteral("7")));
        worktable::addOriginalFlag(*db_, table);
        QCOMPARE(count(QStringLiteral("select count(*) from hotel.RECEPC09")), 2);
        worktable::drop(*db_, table);
        QCOMPARE(count(QStringLiteral("select count(*) from information_schema.tables where table_schema = "
                                      "'hotel' and table_name = 'RECEPC09'")),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
