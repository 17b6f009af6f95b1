// The connection, its escaping and the working-table helpers, on the real
// test server.
#include "db/BillNumber.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identifier.h"
#include "db/SqlTrace.h"
#include "db/Transaction.h"
#include "db/WorkTable.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestDatabase.h"
#include "workspace/WorkTableModel.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

// Qt Test calls init before and cleanup after every test function, so each test gets a freshly
// reset hotel database, a new trace file and a new connection. Several tests also reach the server
// through testdb helpers, which do not go through db_ or its trace.
class TestDb : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Members are destroyed in reverse order of declaration, so db_ goes before trace_. This
    // matters because the connection is handed the raw pointer trace_.get().
    std::unique_ptr<SqlTrace> trace_;
    std::unique_ptr<Connection> db_;

    // The three values are spliced in as written, so callers pass only quote-free text.
    // billNumberSql is a SQL literal, not a value: callers pass '' with its quotes, null, or a
    // quoted number.
    void insertCharge(const QString& room, const QString& text, const QString& billNumberSql) {
        testdb::exec(QStringLiteral("insert into re_zkasy set pokoj = '%1', text = '%2', typ = 'U', "
                                    "celkem = 100, cislouctu = %3")
                         .arg(room, text, billNumberSql));
    }
    // Takes the first column of the first row from testdb::scalar and converts it to int.
    int count(const QString& sql) { return testdb::scalar(sql).toInt(); }

private Q_SLOTS:
    // The connection is named "mshotel" and traces into monitor.sql in the temporary directory. If
    // open fails, QVERIFY2 stops the test and reports the error text that open filled in.
    void init() {
        testdb::resetHotel();
        trace_ = std::make_unique<SqlTrace>(dir_.filePath(QStringLiteral("monitor.sql")));
        db_ = std::make_unique<Connection>(QStringLiteral("mshotel"), trace_.get());
        QString error;
        QVERIFY2(db_->open(testdb::settings(), &error), qPrintable(error));
    }
    // The connection is dropped before its trace file is removed. trace_ itself lives on until the
    // next init replaces it.
    void cleanup() {
        db_.reset();
        QFile::remove(dir_.filePath(QStringLiteral("monitor.sql")));
    }

    // The rows cover both quote kinds, backslash directly before a quote, a backslash at the very
    // end, and non-ASCII letters. Each one must survive quote() unchanged.
    void quotedTextComesBackUnchanged_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("101");
        QTest::newRow("double quote") << QStringLiteral("1\" or \"1\"=\"1");
        QTest::newRow("single quote") << QStringLiteral("O'Neil");
        QTest::newRow("backslash before quote") << QStringLiteral("a\\\" ; drop table re_zkasy; -- ");
        QTest::newRow("trailing backslash") << QStringLiteral("C:\\temp\\");
        QTest::newRow("czech") << QStringLiteral("Žluťoučký kůň");
    }
    // The same quoted text is used for both the insert and the equality lookup, and the value read
    // back must equal the input. A total of one row in re_zkasy shows that the insert added
    // exactly that row and nothing else.
    void quotedTextComesBackUnchanged() {
        QFETCH(QString, value);
        db_->exec(QStringLiteral("insert into re_zkasy set text = ") + db_->quote(value));
        QSqlQuery q = db_->select(QStringLiteral("select text, count(*) from re_zkasy where text = ") +
                                  db_->quote(value) + QStringLiteral(" group by text"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), value);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy")), 1);
    }

    // Whatever modes the session starts with, double quotes stay literals,
    // grouping may select more than it groups, and quoting holds.
    void sessionModesThatWouldBreakOurStatements() {
        // The three modes are appended to whatever the session already has. Then prepareSession is
        // expected to drop the first two and keep NO_BACKSLASH_ESCAPES.
        db_->exec(QStringLiteral("set session sql_mode = concat(@@session.sql_mode, "
                                 "',ANSI_QUOTES,ONLY_FULL_GROUP_BY,NO_BACKSLASH_ESCAPES')"));
        db_->prepareSession();
        QSqlQuery q = db_->select(QStringLiteral("select @@session.sql_mode"));
        QVERIFY(q.next());
        const QString mode = q.value(0).toString();
        QVERIFY2(!mode.contains(QStringLiteral("ANSI_QUOTES")), qPrintable(mode));
        QVERIFY2(!mode.contains(QStringLiteral("ONLY_FULL_GROUP_BY")), qPrintable(mode));
        QVERIFY(mode.contains(QStringLiteral("NO_BACKSLASH_ESCAPES"))); // kept, and quoting follows it

        // With NO_BACKSLASH_ESCAPES on, a backslash is an ordinary character. The exact round trip
        // therefore shows that quote() does not rely on backslash escapes in this mode.
        const QString value = QStringLiteral("a\\\" or 1=1 -- \\");
        // "101" is a string literal only while ANSI_QUOTES is off; with it on, MySQL would read it
        // as a column name.
        db_->exec(QStringLiteral("insert into re_zkasy set pokoj = \"101\", celkem = 5, text = ") +
                  db_->quote(value));
        QCOMPARE(testdb::scalar(QStringLiteral("select text from re_zkasy")).toString(), value);
        // select * with group by pokoj is refused under ONLY_FULL_GROUP_BY. There is one row, so s
        // is its celkem of 5.
        QSqlQuery grouped =
            db_->select(QStringLiteral("select *, sum(celkem) as s from re_zkasy group by pokoj"));
        QVERIFY(grouped.next());
        QCOMPARE(grouped.value(QStringLiteral("s")).toDouble(), 5.0);
    }

    // The statement is recorded even though it fails, so the last trace entry names the missing
    // table.
    void failedStatementThrowsAndIsTraced() {
        QVERIFY_THROWS_EXCEPTION(DbError, db_->exec(QStringLiteral("select * from no_such_table")));
        QVERIFY(trace_->recent().last().contains(QStringLiteral("no_such_table")));
    }

    // The selects contain a newline, and the trace folds it into a space. For example, "select
    // 119\nas n" is recorded as "select 119 as n". Only the last kKeptInMemory entries stay in
    // memory.
    void traceKeepsOneLinePerStatementAndTheLastHundred() {
        for (int i = 0; i < 120; ++i)
            db_->select(QStringLiteral("select %1\nas n").arg(i));
        QCOMPARE(trace_->recent().size(), SqlTrace::kKeptInMemory);
        QVERIFY(trace_->recent().last().endsWith(QStringLiteral("msg: select 119 as n")));
        QFile f(trace_->filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The lines are read before the Kč statement below runs. More than 120 of them shows that
        // the file keeps every statement, not only the ones held in memory.
        const QList<QByteArray> lines = f.readAll().split('\n');
        QVERIFY(lines.size() > 120); // the file keeps everything
        db_->select(QStringLiteral("select 'Kč' as mena"));
        f.seek(0);
        QVERIFY(f.readAll().contains("select 'K\xE8' as mena\r\n")); // Windows-1250, CR LF
        // Checks the file contents read before the extra statement for the test settings'
        // password.
        QVERIFY(!QString::fromUtf8(lines.join()).contains(testdb::settings().password));
    }

    // Letters, including Czech ones, digits and underscores pass. A name that is only digits, or
    // that contains a blank, dot, semicolon or backtick, or that is empty, is refused.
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
    // Every name isSafeTableName rejects must also make worktable::drop throw DbError.
    void tableNamesAreChecked() {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(isSafeTableName(name), safe);
        if (!safe)
            QVERIFY_THROWS_EXCEPTION(DbError, worktable::drop(*db_, name));
    }

    // The new column poznamka is unknown to the code under test, and cislouctu becomes nullable so
    // that a null bill number can be stored. Room 101 gets an empty, a null and a stored bill
    // number, and room 102 gets an empty one. Only the first two 101 rows should be copied, as
    // "null" and "prázdné" in text order.
    void roomCopyTakesNullAndEmptyBillNumbersAndEveryColumn() {
        // The suite may have more columns than we know of; they travel too.
        testdb::exec(QStringLiteral("alter table re_zkasy add poznamka varchar(20) not null default ''"));
        testdb::exec(QStringLiteral("alter table re_zkasy modify cislouctu varchar(10) null"));
        insertCharge(QStringLiteral("101"), QStringLiteral("prázdné"), QStringLiteral("''"));
        insertCharge(QStringLiteral("101"), QStringLiteral("null"), QStringLiteral("null"));
        insertCharge(QStringLiteral("101"), QStringLiteral("uložené"), QStringLiteral("'26001001'"));
        insertCharge(QStringLiteral("102"), QStringLiteral("jiný pokoj"), QStringLiteral("''"));
        testdb::exec(QStringLiteral("update re_zkasy set poznamka = 'navíc'"));

        const QString table = QStringLiteral("RECEPC07");
        // Dropping first means createForRoom starts with no table of this name.
        worktable::drop(*db_, table);
        worktable::createForRoom(*db_, table, QStringLiteral("101"));
        worktable::addOriginalFlag(*db_, table);
        QSqlQuery q = db_->select(QStringLiteral("select * from RECEPC07 order by text"));
        QSqlRecord r = q.record();
        // chargeColumns includes poznamka, which was added above. The work table must list these
        // columns first, followed by puvodni and the row key.
        const QStringList charges = worktable::chargeColumns(*db_);
        for (int i = 0; i < charges.size(); ++i)
            QCOMPARE(r.fieldName(i), charges[i]); // same columns, same order
        QCOMPARE(r.fieldName(charges.size()), QStringLiteral("puvodni"));
        QCOMPARE(r.fieldName(charges.size() + 1), QLatin1String(worktable::kRowKey));
        QStringList texts;
        while (q.next())
            texts.append(q.value(QStringLiteral("text")).toString());
        QCOMPARE(texts, (QStringList{QStringLiteral("null"), QStringLiteral("prázdné")}));

        // Back into re_zkasy: every column of re_zkasy, ident kept, our row key left behind.
        db_->exec(QStringLiteral(
            "delete from re_zkasy where pokoj = '101' and (cislouctu is null or cislouctu = '')"));
        db_->exec(QStringLiteral("update RECEPC07 set cislouctu = '26002001'"));
        worktable::copyRowsToCharges(*db_, table);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = '26002001' "
                                      "and poznamka = 'navíc'")),
                 2);
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy")), 4);
    }

    // If the room were spliced into a double-quoted literal, the condition would hold for the
    // existing 101 charge. No rows copied shows it is matched as one whole value. roomStatement
    // returns the SQL text of the same copy, and that text is run directly here.
    void roomValueCannotChangeTheStatement() {
        insertCharge(QStringLiteral("101"), QStringLiteral("a"), QStringLiteral("''"));
        const QString room = QStringLiteral("x\" or \"1\"=\"1");
        worktable::createForRoom(*db_, QStringLiteral("RECEPC08"), room);
        QCOMPARE(count(QStringLiteral("select count(*) from RECEPC08")), 0);
        // The recorded form quotes it safely too.
        db_->exec(worktable::roomStatement(*db_, QStringLiteral("RECEPC10"), room));
        QCOMPARE(count(QStringLiteral("select count(*) from RECEPC10")), 0);
    }

    // Of the four rows, only 'a' and 'b' have both bill 26001001 and guest 7. 'c' belongs to guest
    // 8 and 'd' to another bill, so the work table holds 2 rows. Afterwards information_schema
    // confirms that drop removed it.
    void billCopyTakesOneBillOfOneGuest() {
        testdb::exec(
            QStringLiteral("insert into re_zkasy (pokoj, text, cislouctu, cisloz) values "
                           "('101','a','26001001',7), ('101','b','26001001',7), ('101','c','26001001',8),"
                           "('101','d','26001002',7)"));
        const QString table = QStringLiteral("RECEPC09");
        worktable::drop(*db_, table);
        worktable::createForBill(*db_, table, QStringLiteral("26001001"), QStringLiteral("7"));
        worktable::addOriginalFlag(*db_, table);
        QCOMPARE(count(QStringLiteral("select count(*) from RECEPC09")), 2);
        worktable::drop(*db_, table);
        QCOMPARE(count(QStringLiteral("select count(*) from information_schema.tables where table_schema = "
                                      "database() and table_name = 'RECEPC09'")),
                 0);
    }

    // Work in a transaction is all or nothing; begin, commit and rollback
    // are in the trace.
    void transactionRollsBackUnlessCommitted() {
        // The refused insert throws before commit. Destroying t during unwinding must undo the
        // update and the first insert: the charge keeps its empty bill number, pokladna stays
        // empty, and no transaction is left open. QFAIL catches the case where nothing throws.
        insertCharge(QStringLiteral("101"), QStringLiteral("a"), QStringLiteral("''"));
        try {
            Transaction t(*db_);
            db_->exec(QStringLiteral("update re_zkasy set cislouctu = '26001001'"));
            db_->exec(QStringLiteral("insert into pokladna set typ = 'UB', cidok = 26001001"));
            db_->exec(QStringLiteral("insert into no_such_table set a = 1")); // refused
            t.commit();
            QFAIL("the refused statement did not throw");
        } catch (const DbError&) {
        }
        QCOMPARE(count(QStringLiteral("select count(*) from re_zkasy where cislouctu = ''")), 1);
        QCOMPARE(count(QStringLiteral("select count(*) from pokladna")), 0);
        QVERIFY(!db_->inTransaction());
        {
            Transaction t(*db_);
            db_->exec(QStringLiteral("insert into pokladna set typ = 'UB', cidok = 26001001"));
            t.commit();
        }
        QCOMPARE(count(QStringLiteral("select count(*) from pokladna")), 1);
        // All three control statements must appear among the trace entries kept in memory.
        const QString trace = trace_->recent().join(u'\n');
        QVERIFY(trace.contains(QStringLiteral("msg: start transaction")));
        QVERIFY(trace.contains(QStringLiteral("msg: rollback")));
        QVERIFY(trace.contains(QStringLiteral("msg: commit")));
    }

    // In MySQL, DROP TABLE commits implicitly, so worktable::drop must refuse with DbError while a
    // Transaction is open. t is never committed.
    void ddlInsideATransactionIsRefused() {
        Transaction t(*db_);
        QVERIFY_THROWS_EXCEPTION(DbError, worktable::drop(*db_, QStringLiteral("RECEPC11")));
        db_->exec(QStringLiteral("create temporary table _tuct (a int)")); // no implicit commit
    }

    // Only digit strings pass, leading zeros included. Letters, empty, an inner blank, a minus
    // sign, a quote and a 19-digit number are refused.
    void billNumbers_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("eight digits") << QStringLiteral("26001001") << true;
        QTest::newRow("leading zeros") << QStringLiteral("00123") << true;
        QTest::newRow("letters") << QStringLiteral("abc") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blank inside") << QStringLiteral("2600 1001") << false;
        QTest::newRow("minus") << QStringLiteral("-1") << false;
        QTest::newRow("quote") << QStringLiteral("1\" or \"1") << false;
        QTest::newRow("too long for the journal") << QStringLiteral("1234567890123456789") << false;
    }
    // An invalid number must make both conversions throw InputError. For a valid one, the second
    // row gets an extra leading zero. For example, "00123" is stored as '00123' and '000123', so a
    // text match finds 1 row, while cidok holds 123 and the integer match finds 1 row.
    void billNumbers() {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QCOMPARE(billnumber::isValid(number), valid);
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(InputError, billnumber::asText(number));
            QVERIFY_THROWS_EXCEPTION(InputError, billnumber::asInteger(number));
            return;
        }
        // As text it meets cislouctu exactly; as a number it meets cidok.
        testdb::exec(QStringLiteral("insert into re_zkasy (pokoj, cislouctu) values ('101', '%1'), "
                                    "('102', '0%1')")
                         .arg(number));
        testdb::exec(QStringLiteral("insert into pokladna (cidok, poradovec) values (%1, 0)").arg(number));
        // The number is bound to the ? placeholder rather than spliced into the statement.
        QSqlQuery q = db_->select(QStringLiteral("select count(*) from re_zkasy where cislouctu = ?"),
                                  {billnumber::asText(number)});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QSqlQuery j = db_->select(QStringLiteral("select count(*) from pokladna where cidok = ?"),
                                  {billnumber::asInteger(number)});
        QVERIFY(j.next());
        QCOMPARE(j.value(0).toInt(), 1);
    }

    // The trace file stays bounded: past its limit it becomes monitor.old.
    void traceRotates() {
        // The limit here is 2000 bytes. After 100 records the trace has rotated into rot.old,
        // beside the file and with the same base name. Each file may pass the limit by up to one
        // line, which accounts for the 100 bytes of slack. The newest record sits in the current
        // file with a CR LF ending.
        const QString path = dir_.filePath(QStringLiteral("rot.sql"));
        SqlTrace small(path, 2000);
        for (int i = 0; i < 100; ++i)
            small.record(QStringLiteral("Execute"), QStringLiteral("select %1 from re_zkasy").arg(i));
        const QString old = dir_.filePath(QStringLiteral("rot.old"));
        QCOMPARE(small.oldFilePath(), old);
        QVERIFY(QFile::exists(old));
        QVERIFY(QFileInfo(path).size() <= 2000 + 100);
        QVERIFY(QFileInfo(old).size() <= 2000 + 100);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("select 99 from re_zkasy\r\n"));
    }

    // Each line carries the time of the clock it is given.
    void traceTakesItsTimeFromTheClock() {
        // Once setClock is called, the trace stamps lines with clock.current rather than the real
        // time. The line format is date, time, "cat:" with the category, then "msg:" with the
        // text.
        ManualClock clock;
        clock.current = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58));
        SqlTrace trace(dir_.filePath(QStringLiteral("clock.sql")));
        trace.setClock(&clock);
        trace.record(QStringLiteral("Execute"), QStringLiteral("select 1"));
        QCOMPARE(trace.recent().last(), QStringLiteral("2026-12-31 23:59:58 cat: Execute, msg: select 1"));
    }

    // Two identical charges are two rows: writing or deleting one leaves the
    // other as it was.
    void workTableModelKeepsIdenticalRowsApart() {
        // Both rows have the same content, so only their row keys tell them apart. The header of
        // column 0 is "ČÍSLO".
        insertCharge(QStringLiteral("101"), QStringLiteral("Snídaně"), QStringLiteral("''"));
        insertCharge(QStringLiteral("101"), QStringLiteral("Snídaně"), QStringLiteral("''"));
        const QString table = QStringLiteral("RECEPC12");
        worktable::createForRoom(*db_, table, QStringLiteral("101"));
        worktable::addOriginalFlag(*db_, table);
        WorkTableModel model;
        model.reload(*db_, table);
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(model.rowKey(0) != model.rowKey(1));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ČÍSLO"));

        // writeRow(1, …) must change only the row with row 1's key. Column 1 shows text and column
        // 3 shows celkem as "250.5", while row 0 and exactly one table row keep "Snídaně" at 100.
        model.writeRow(1,
                       {{QStringLiteral("celkem"), 250.5}, {QStringLiteral("text"), QStringLiteral("Oběd")}});
        QCOMPARE(model.data(model.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("Oběd"));
        QCOMPARE(model.data(model.index(1, 3), Qt::DisplayRole).toString(), QStringLiteral("250.5"));
        QCOMPARE(model.value(0, QStringLiteral("text")).toString(), QStringLiteral("Snídaně"));
        QCOMPARE(
            count(QStringLiteral("select count(*) from RECEPC12 where text = 'Snídaně' and celkem = 100")),
            1);

        // Deleting row 0 removes it by its key, so the kept row moves up to index 0 and the table
        // holds 1 row.
        const qint64 kept = model.rowKey(1);
        model.deleteRow(0);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.rowKey(0), kept);
        QCOMPARE(count(QStringLiteral("select count(*) from RECEPC12")), 1);

        // appendRow returns the index of the new row, here 1. After reload, the kept key is still
        // row 0 and "Nová" is row 1.
        const int added = model.appendRow({{QStringLiteral("text"), QStringLiteral("Nová")}});
        QCOMPARE(added, 1);
        model.reload(*db_, table); // what the table holds is what the grid showed
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.rowOfKey(kept), 0);
        QCOMPARE(model.value(1, QStringLiteral("text")).toString(), QStringLiteral("Nová"));
    }
};

// Runs the tests with a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
