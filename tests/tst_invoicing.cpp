// Company bills to an invoice through the main window: the question, the
// scratch table the invoicing program reads, and the bills marked from its
// answer.
#include "app/OverviewModel.h"
#include "core/Cp1250.h"
#include "db/BillClaim.h"
#include "invoicing/Transfer.h"
#include "platform/ExternalProgram.h"
#include "tests/support/GuiTestBase.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The invoicing program as the test wants it: it notes what it was given,
// reads the scratch table while it exists and answers through hotova.ivc.
struct FakeInvoicing : ExternalProgram {
    // Folder where run writes hotova.ivc; init sets it to the test's own folder, where the
    // workstation looks for the answer.
    QString dir;
    QStringList calls;
    // Filled during run, before meanwhile and before the answer is written, so the test sees the
    // table as the workstation built it.
    QList<QVariantMap> rows;         // the scratch table as the program saw it
    QByteArray answer;               // hotova.ivc to write; empty: none
    std::function<void()> meanwhile; // what other workstations do while it runs
    // Order matters here: record the call, read the scratch table, let meanwhile act, then write
    // the answer. A test can therefore change the database between the read and the marking.
    bool run(const QString& program, const QString& arguments, bool, QString*) override {
        calls << QFileInfo(program).fileName() + u'|' + arguments;
        // The table name is the second quoted argument: for "H" "t1" the pieces between quote
        // marks are empty, H, a space, t1 and empty, and piece 3 is t1.
        const QString table = arguments.section(u'"', 3, 3);
        rows.clear();
        // Rows with a null celkem sort first and the rest by ascending amount, which is why
        // rows.first() is the header and the expected lines in transferMarksTheBills go from 100
        // to 857.14.
        QSqlQuery q = QSqlDatabase::database(QStringLiteral("fixture"))
                          .exec(QStringLiteral("select * from ") + table +
                                QStringLiteral(" order by celkem is not null, celkem"));
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < q.record().count(); ++i)
                row.insert(q.record().fieldName(i), q.value(i));
            rows << row;
        }
        if (meanwhile)
            meanwhile();
        // An empty answer writes no file, which is how a cancelled invoice looks to the
        // workstation.
        if (!answer.isEmpty()) {
            QFile f(QDir(dir).filePath(QStringLiteral("hotova.ivc")));
            f.open(QIODevice::WriteOnly);
            f.write(answer);
        }
        // Always reports a successful run, so the outcome is decided only by what the workstation
        // finds in hotova.ivc.
        return true;
    }
};

} // namespace

class TestInvoicing : public QObject, public GuiTestBase {
    Q_OBJECT
    FakeInvoicing ivc_;

    // The seam is set after start, so the program in use is the one fixed at start; ivc_ is used
    // only for the transfer. Selection is cleared first so that only the given bills are selected,
    // in the order given.
    TForm1& startAndSelect(const QStringList& bills) {
        TForm1& f = start();
        ws_->seams.externalProgram = &ivc_;
        f.ExrxDBGrid1->clearSelection();
        for (const QString& number : bills) {
            const int row = f.msvyuc->find(QStringLiteral("cislouctu"), number);
            f.ExrxDBGrid1->selectionModel()->select(f.msvyuc->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        return f;
    }
    QString one(const QString& sql) { return testdb::scalar(sql).toString(); }
    // Another workstation's connection to the same database.
    static std::unique_ptr<Connection> otherWorkstation() {
        // Its own named connection, so its claims and locks are separate from the workstation's;
        // if it cannot connect, qFatal ends the whole run.
        auto db = std::make_unique<Connection>(QStringLiteral("rival"), nullptr);
        if (!db->open(testdb::settings(), nullptr))
            qFatal("the other workstation cannot connect");
        return db;
    }
    // The stand-in invoicing program in a program folder of its own, with
    // the settings that lead it to this test's database.
    static void installIvc(const QString& folder) {
        const QString program = QDir(folder).filePath(QStringLiteral("ivc"));
        // QFile::copy does not overwrite an existing file, so the copy left by an earlier data row
        // is removed first.
        QFile::remove(program);
        QVERIFY(QFile::copy(QStringLiteral(IVC_PATH), program));
        // Made executable for its owner so that QProcess can start it from this folder.
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        const ConnectionSettings s = testdb::settings();
        // trask.INI in the same folder points the program at this test's server with the fixture's
        // user, password and port.
        writeWindowsFile(QDir(folder).filePath(QStringLiteral("trask.INI")),
                         QStringLiteral("[MySQL]\nIP=%1\nUser=%2\nPassword=%3\nPort=%4\n")
                             .arg(s.host, s.user, s.password)
                             .arg(s.port));
    }
    // Each invoice kept in fakt: its sequence number, the header's text and
    // the lines as text:base:rate:vat, in text order.
    QStringList storedInvoices() {
        // Grouped by poradovec in a QMap, so invoices come out in ascending number. Within one
        // invoice, rows with all amounts zero sort first, then by text and tax: for invoice 41
        // that gives "Starší faktura:0:0:0" before "Pokoj:100:0:0".
        QMap<qint64, QStringList> invoices;
        QSqlQuery q = QSqlDatabase::database(QStringLiteral("fixture"))
                          .exec(QStringLiteral("select poradovec, text, celkem, dan, dph from fakt order by "
                                               "poradovec, celkem <> 0 or dan <> 0 or dph <> 0, text, dan"));
        while (q.next())
            invoices[q.value(0).toLongLong()] << QStringList{q.value(1).toString(), q.value(2).toString(),
                                                             q.value(3).toString(), q.value(4).toString()}
                                                     .join(u':');
        QStringList out;
        for (auto it = invoices.cbegin(); it != invoices.cend(); ++it)
            out << QString::number(it.key()) + u'|' + it->join(u'|');
        return out;
    }
    // Snapshot of every bill row's number, invoice number and sequence in ident order, plus every
    // journal row's type and document; tests compare it before and after a click to prove nothing
    // was marked or deleted.
    QString state() {
        return one(QStringLiteral("select group_concat(concat(cislouctu, ':', coalesce(cfakt, ''), ':', "
                                  "coalesce(poradovec, '')) order by ident) from re_zkasy")) +
               u'|' +
               one(QStringLiteral("select group_concat(concat(typ, cidok) order by id) from pokladna"));
    }
    // Looks for the table named in ws_->bill.dofTab in the current database; the tests require it
    // to be gone after every transfer, however the transfer ended.
    bool scratchExists() {
        return testdb::scalar(
                   QStringLiteral("select count(*) from information_schema.tables where table_schema = "
                                  "database() and table_name = '") +
                   ws_->bill.dofTab + u'\'')
                   .toInt() > 0;
    }

private Q_SLOTS:
    void initTestCase() { enterProgramFolder(); }
    void init() {
        freshWorkstation();
        // A fresh FakeInvoicing for each test, so calls, rows, answer and meanwhile never carry
        // over from the test before.
        ivc_ = FakeInvoicing();
        ivc_.dir = dir_.path();
        testdb::resetHotel();
        // 26062001 is a company bill of two charges with quotes and a backslash in the company
        // name; 26062002 is another company; 26062003 has no company and splits 500 into 400 in
        // celkem_5 and 100 in celkem_0; 26061001 already carries invoice 2026009 with sequence 9.
        testdb::exec(QStringLiteral(
            "insert into re_zkasy (pokoj, typ, text, celkem, celkem_5, dan_5, celkem_23, dan_23, celkem_0, "
            "cislouctu, "
            "cisloz, datumuctu, ico, dico, firma, fadr1, fadr2, fadr3, objed, poradovec, cfakt) values "
            "('101', 'U', 'Ubytování', 900, 900, 42.86, 0, 0, 0, '26062001', 1, '2026-03-03', '12345678', "
            "'CZ12345678', "
            "'Firma \\\"Alfa\\\" \\\\ s.r.o.', 'Hlavní 1', 'patro 2', '588 56 Telč', 'OBJ-7', 0, null),"
            "('101', 'M', 'Poplatek', 100, 0, 0, 0, 0, 100, '26062001', 1, '2026-03-03', '', '', '', '', '', "
            "'', '', 0, null),"
            "('102', 'R', 'Večeře', 250.5, 0, 0, 250.5, 43.47, 0, '26062002', 2, '2026-03-03', '87654321', "
            "'CZ87654321', "
            "'Beta a.s.', 'Boční 2', '', '110 00 Praha', '', 0, null),"
            "('103', 'U', 'Pobyt s poplatkem', 500, 400, 19.05, 0, 0, 100, '26062003', 3, '2026-03-03', '', "
            "'', '', '', "
            "'', '', '', 0, null),"
            "('104', 'R', 'Oběd', 80, 0, 0, 80, 13.88, 0, '26061001', 4, '2026-03-02', '11111111', '', "
            "'Gama', '', '', "
            "'', '', 9, '2026009'),"
            // an open charge: its empty bill number must not trouble the marking
            "('105', 'R', 'Káva', 40, 0, 0, 40, 6.94, 0, '', 5, null, '', '', '', '', '', '', '', 0, null)"));
        // Beside the bills' own journal rows: another module's document of a
        // bill's number, and a hotel bill whose row carries another bill's
        // number in poradovec; neither belongs to the bills.
        testdb::exec(
            QStringLiteral("insert into pokladna (typ, cidok, poradovec) values ('UB', 26062001, 26062001), "
                           "('KE', 26062002, 26062002), ('UB', 26062003, 26062003), "
                           "('PR', 26062001, 26062001), ('UB', 26062010, 26062003)"));
        writeOwnSettings();
        // Per the error message in stoppedBeforeAnything, the fourth line is the invoice series
        // and the fifth the days until due; the first three lines are not checked here.
        writeWindowsFile(file(QStringLiteral("0.rad")), QStringLiteral("Faktury\n2026\n\nFV\n14\n"));
        // The invoice's issue day and due day are taken from this clock rather than from the
        // system time.
        clock_.current = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    }
    void cleanup() { finishTest(); }

    // The question counts only bills not invoiced yet; "Zpět" leaves all as it was.
    void questionAndCancel() {
        // 26061001 already has sequence 9, so only two bills count: 900 + 100 from 26062001 and
        // 250.5 from 26062002 give the 1250.50 in the question.
        TForm1& f = startAndSelect(
            {QStringLiteral("26062001"), QStringLiteral("26062002"), QStringLiteral("26061001")});
        const QString before = state();
        prompter_.expectMessages(1, 2);
        f.suiButton1->click();
        QCOMPARE(prompter_.messages.last().text,
                 QStringLiteral("Počet vyúčtování: 2. Suma: 1250.50Kč. Do faktury?"));
        QCOMPARE(prompter_.messages.last().caption, QStringLiteral("Hotel - účtování"));
        // The already invoiced bill is deselected, even though the answer cancels.
        QCOMPARE(f.ExrxDBGrid1->selectionModel()->selectedRows().size(), 2);
        QVERIFY(ivc_.calls.isEmpty());
        QCOMPARE(state(), before);
    }

    // The scratch table column by column, the program's command line, the
    // bills marked and their hotel journal rows gone.
    void transferMarksTheBills() {
        TForm1& f = startAndSelect(
            {QStringLiteral("26062002"), QStringLiteral("26062001"), QStringLiteral("26062003")});
        // Shown first, so the isHidden check below proves that the transfer hid it.
        f.suiButton1->show();
        // The answer file holds two CRLF lines: the invoice number and the sequence number.
        ivc_.answer = "FV2026001\r\n7\r\n";
        prompter_.expectMessages(1, 1);
        f.suiButton1->click();
        // One call only, with the program's file name and the arguments "H" and the quoted scratch
        // table name.
        QCOMPARE(ivc_.calls, QStringList{QStringLiteral("ivc|\"H\" \"") + ws_->bill.dofTab + u'"'});
        // One header row and five lines: two from 26062001, one from 26062002, and two from
        // 26062003, whose single charge is split by rate.
        QCOMPARE(ivc_.rows.size(), 1 + 5);
        const QVariantMap header = ivc_.rows.first();
        QCOMPARE(header.value(QStringLiteral("ks")).toString(), QStringLiteral("0308"));
        // 26062002 was selected first, yet the header takes the company of 26062001, the lowest
        // bill number.
        QCOMPARE(header.value(QStringLiteral("ico")).toString(),
                 QStringLiteral("12345678")); // first in bill order
        QCOMPARE(header.value(QStringLiteral("odb1")).toString(), QStringLiteral("Firma \"Alfa\" \\ s.r.o."));
        QCOMPARE(header.value(QStringLiteral("odb2")).toString(), QStringLiteral("Hlavní 1"));
        QCOMPARE(header.value(QStringLiteral("odb3")).toString(), QStringLiteral("patro 2"));
        // fadr3 "588 56 Telč" is split after its first six characters: "588 56" becomes the
        // postcode and the rest, leading space kept, becomes odb4.
        QCOMPARE(header.value(QStringLiteral("odbpsc")).toString(), QStringLiteral("588 56"));
        QCOMPARE(header.value(QStringLiteral("odb4")).toString(), QStringLiteral(" Telč"));
        QCOMPARE(header.value(QStringLiteral("uhrada")).toString(), QStringLiteral("PŘEVOD"));
        // The issue day from the test clock plus the 14 days on the fifth line of 0.rad.
        QCOMPARE(header.value(QStringLiteral("splatnost")).toDate(), QDate(2026, 3, 19));
        QCOMPARE(header.value(QStringLiteral("vystaveni")).toDate(), QDate(2026, 3, 5));
        QCOMPARE(header.value(QStringLiteral("rada")).toString(), QStringLiteral("FV"));
        QCOMPARE(header.value(QStringLiteral("text")).toString(),
                 QStringLiteral("Fakturujeme Vám za služby spojené s ubytováním"));
        // The order number goes on every line below instead of the header.
        QCOMPARE(header.value(QStringLiteral("objednavka")).toString(), QString());
        QStringList lines;
        for (int i = 1; i < ivc_.rows.size(); ++i) {
            const QVariantMap& r = ivc_.rows[i];
            lines << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(r.value(QStringLiteral("text")).toString(),
                              r.value(QStringLiteral("celkem")).toString(),
                              r.value(QStringLiteral("dan")).toString(),
                              r.value(QStringLiteral("dph")).toString(),
                              r.value(QStringLiteral("objednavka")).toString());
        }
        // Each base is the amount less its tax: 250.5 − 43.47 = 207.03 at 21, 900 − 42.86 = 857.14
        // at 15, and 26062003's 400 − 19.05 = 380.95 at 15 beside its 100 at 0.
        QCOMPARE(lines,
                 (QStringList{"Poplatek|100|0|0|OBJ-7", "Pobyt s poplatkem|100|0|0|OBJ-7",
                              "Večeře|207.03|21|43.47|OBJ-7", "Pobyt s poplatkem|380.95|15|19.05|OBJ-7",
                              "Ubytování|857.14|15|42.86|OBJ-7"}));
        // All rows of the three bills, including 26062003 which has no company, carry the answer's
        // invoice number and sequence 7.
        QCOMPARE(one(QStringLiteral(
                     "select group_concat(distinct concat(cfakt, ':', poradovec)) from re_zkasy where "
                     "cislouctu in ('26062001', '26062002', '26062003')")),
                 QStringLiteral("FV2026001:7"));
        // Only the UB rows whose cidok is one of the invoiced bills go away; KE26062002,
        // PR26062001 and UB26062010 (whose poradovec is 26062003) stay.
        QCOMPARE(one(QStringLiteral("select group_concat(concat(typ, cidok) order by id) from pokladna")),
                 QStringLiteral("KE26062002,PR26062001,UB26062010"));
        QVERIFY(!scratchExists());
        QVERIFY(f.suiButton1->isHidden());
        const int row = f.msvyuc->find(QStringLiteral("cislouctu"), QStringLiteral("26062001"));
        // The overview is refreshed, so the bill's row now shows F in uzfa.
        QCOMPARE(f.msvyuc->text(row, QStringLiteral("uzfa")), QStringLiteral("F"));
        // Relative path, so this is read from the program folder that initTestCase entered.
        QFile tt(QStringLiteral("tt.txt"));
        QVERIFY(tt.open(QIODevice::ReadOnly));
        // In tt.txt the name is quoted, with inner quotes doubled and the backslash doubled, and
        // the file is read as CP1250 text.
        QVERIFY(cp1250::decode(tt.readAll()).contains(QStringLiteral("\"Firma \"\"Alfa\"\" \\\\ s.r.o.\"")));
    }

    // The program made no invoice (a stale file from before is gone first),
    // or answered what cannot be used: the bills stay as they were.
    void noUsableAnswer_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        // An empty answer means no file at all, and the stale file must not be taken for an
        // answer; no notice is expected then.
        QTest::newRow("cancelled") << QByteArray() << QString();
        QTest::newRow("one line") << QByteArray("FV2026001\r\n") << QStringLiteral("Faktura byla vystavena");
        QTest::newRow("no number") << QByteArray("FV2026001\r\nsedm\r\n")
                                   << QStringLiteral("Faktura byla vystavena");
        // An invoice number of 30 characters is refused.
        QTest::newRow("too long") << QByteArray(30, 'X') + "\r\n7\r\n"
                                  << QStringLiteral("Faktura byla vystavena");
        // Marked with sequence 0 a bill would carry the number yet count as
        // not invoiced: it could be corrected and invoiced again.
        QTest::newRow("sequence 0") << QByteArray("FV2026001\r\n0\r\n")
                                    << QStringLiteral("Faktura byla vystavena");
        QTest::newRow("sequence -3") << QByteArray("FV2026001\r\n-3\r\n")
                                     << QStringLiteral("Faktura byla vystavena");
    }
    void noUsableAnswer() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        // An old answer is left in the folder first, so the cancelled row fails if the workstation
        // reads hotova.ivc without removing it before the run.
        QFile stale(file(QStringLiteral("hotova.ivc")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("FV2025999\r\n3\r\n");
        stale.close();
        TForm1& f = startAndSelect({QStringLiteral("26062001")});
        ivc_.answer = answer;
        const QString before = state();
        // With a usable-looking first line the clerk gets a second message after the question,
        // naming the invoice.
        prompter_.expectMessages(message.isEmpty() ? 1 : 2, 1);
        f.suiButton1->click();
        QCOMPARE(state(), before);
        QVERIFY(!scratchExists());
        if (!message.isEmpty()) {
            const QString shown = prompter_.messages.last().text;
            QVERIFY2(shown.startsWith(message), qPrintable(shown));
            // The invoice that was made is named, so it can be dealt with.
            QVERIFY2(shown.contains(QString::fromLatin1(answer.left(answer.indexOf('\r')))),
                     qPrintable(shown));
        }
    }

    // What stops the transfer before anything is made.
    void stoppedBeforeAnything_data() {
        QTest::addColumn<QString>("bills");
        QTest::addColumn<QString>("rad");
        QTest::addColumn<QString>("fix");
        QTest::addColumn<QString>("message");
        // 26062003 has no IČO, so nothing can be invoiced.
        QTest::newRow("no company")
            << "26062003"
            << "Faktury\n2026\n\nFV\n14\n"
            << ""
            << "Mezi vybranými účty není žádný účet firmy (s IČO); faktura se nevystaví.";
        // Only two lines, so there is no fourth or fifth line to read.
        QTest::newRow("0.rad short") << "26062001"
                                     << "Faktury\n2026\n"
                                     << ""
                                     << "Soubor 0.rad musí mít na 4. řádku řadu faktur a na 5. řádku počet "
                                        "dní splatnosti (celé číslo).";
        // The fifth line is not an integer.
        QTest::newRow("days not a number") << "26062001"
                                           << "a\nb\nc\nFV\nčtrnáct\n"
                                           << ""
                                           << "Soubor 0.rad musí mít na 4. řádku řadu faktur a na 5. řádku "
                                              "počet dní splatnosti (celé číslo).";
        // dico and objed both become NULL, yet only DIČ is named as missing.
        QTest::newRow("NULL in the customer")
            << "26062001"
            << "Faktury\n2026\n\nFV\n14\n"
            << "update re_zkasy set dico = null, objed = null where cislouctu = '26062001'"
            << "U firmy účtu 26062001 chybí: DIČ; faktura se nevystaví.";
    }
    void stoppedBeforeAnything() {
        QFETCH(QString, bills);
        QFETCH(QString, rad);
        QFETCH(QString, fix);
        QFETCH(QString, message);
        writeWindowsFile(file(QStringLiteral("0.rad")), rad);
        if (!fix.isEmpty())
            testdb::exec(fix);
        TForm1& f = startAndSelect({bills});
        const QString before = state();
        // The 0.rad rows are scripted with one message and the rest with two; in every row the
        // error is the last message shown.
        prompter_.expectMessages(message.startsWith(QStringLiteral("Soubor 0.rad")) ? 1 : 2, 1);
        f.suiButton1->click();
        QCOMPARE(prompter_.messages.last().text, message);
        QCOMPARE(state(), before);
        QVERIFY(!scratchExists());
        QVERIFY(ivc_.calls.isEmpty());
    }

    // The stand-in invoicing program itself: it reads the scratch table while
    // it exists and answers through hotova.ivc; cancelled, nothing changes.
    void withTheInvoicingProgram_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("marked");
        QTest::newRow("Vystavit") << QByteArray("vystavit") << true;
        QTest::newRow("Zrušit") << QByteArray("zrusit") << false;
    }
    void withTheInvoicingProgram() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, marked);
        // The real program goes into the test's program folder, and its trask.INI leads it to this
        // database.
        installIvc(dir_.path());
        // The numbers go on from the invoices already kept.
        testdb::exec(QStringLiteral("insert into fakt (poradovec, rada, text, celkem, dan, dph) values "
                                    "(41, 'FV', 'Starší faktura', 0, 0, 0), (41, 'FV', 'Pokoj', 100, 0, 0)"));
        // These variables pass to the child started by QtExternalProgram, so they must be set
        // before the click and are removed right after it, so that later tests do not inherit
        // them.
        qputenv("NOCLEX_IVC_DATABASE", testdb::databaseName().toUtf8());
        qputenv("NOCLEX_IVC_ANSWER", answer);
        qputenv("NOCLEX_IVC_LOG", file(QStringLiteral("ivc.log")).toUtf8());
        QtExternalProgram real;
        TForm1& f = startAndSelect({QStringLiteral("26062001"), QStringLiteral("26062002")});
        // Replaces ivc_ after start, so this test runs the installed program rather than
        // FakeInvoicing.
        ws_->seams.externalProgram = &real;
        const QString before = state();
        prompter_.expectMessages(1, 1);
        f.suiButton1->click();
        qunsetenv("NOCLEX_IVC_ANSWER");
        qunsetenv("NOCLEX_IVC_DATABASE");
        qunsetenv("NOCLEX_IVC_LOG");
        QFile log(file(QStringLiteral("ivc.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The header plus the three charges of the two bills.
        QVERIFY2(log.readAll().contains(" rows=4 "), "the program did not read the header and three lines");
        QStringList invoices{QStringLiteral("41|Starší faktura:0:0:0|Pokoj:100:0:0")};
        if (marked) {
            // Invoice 41 already exists, so the new one is number 42; the invoice number in the
            // answer pairs FV with 42 padded to six digits.
            QCOMPARE(one(QStringLiteral(
                         "select group_concat(distinct concat(cfakt, ':', poradovec)) from re_zkasy "
                         "where cislouctu in ('26062001', '26062002')")),
                     QStringLiteral("FV000042:42"));
            // What the bills were marked with is what the invoice holds.
            invoices << QStringLiteral(
                "42|Fakturujeme Vám za služby spojené s ubytováním:0:0:0|Poplatek:100:0:0|"
                "Ubytování:857.14:15:42.86|Večeře:207.03:21:43.47");
        } else {
            // A cancel in the program leaves bills and journal as they were, and fakt keeps only
            // invoice 41.
            QCOMPARE(state(), before);
        }
        QCOMPARE(storedInvoices(), invoices);
        QVERIFY(!scratchExists());
    }

    // Programs on several workstations, each in its own folder, issuing at
    // the same moment: every invoice gets a number of its own, and each is
    // kept whole under it.
    void invoicingProgramsNumberTogether() {
        // A shared scratch table holding a header and two lines that all four programs read at
        // once.
        const QString table = QStringLiteral("spolecna_dof");
        testdb::exec(QStringLiteral("create table ") + table +
                     QStringLiteral(" select * from fakt where poradovec = 0"));
        testdb::exec(QStringLiteral("insert into ") + table +
                     QStringLiteral(" (rada, text, celkem, dan, dph) values ('FV', 'Hlavička', 0, 0, 0), "
                                    "('FV', 'Pokoj', 800, 15, 120), ('FV', 'Poplatek', 30, 0, 0)"));
        const int stations = 4;
        QList<std::shared_ptr<QTemporaryDir>> folders;
        QList<std::shared_ptr<QProcess>> runs;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NOCLEX_IVC_DATABASE"), testdb::databaseName());
        env.insert(QStringLiteral("NOCLEX_IVC_ANSWER"), QStringLiteral("vystavit"));
        for (int i = 0; i < stations; ++i) {
            folders << std::make_shared<QTemporaryDir>();
            installIvc(folders.last()->path());
            runs << std::make_shared<QProcess>();
            runs.last()->setProcessEnvironment(env);
            runs.last()->setWorkingDirectory(folders.last()->path());
        }
        // All processes are started before any is waited for, so their numbering really overlaps.
        for (int i = 0; i < stations; ++i)
            runs[i]->start(QDir(folders[i]->path()).filePath(QStringLiteral("ivc")),
                           {QStringLiteral("H"), table});
        QStringList numbers;
        for (int i = 0; i < stations; ++i) {
            // Up to 60 seconds for each program to finish with exit code 0.
            QVERIFY(runs[i]->waitForFinished(60000));
            QCOMPARE(runs[i]->exitCode(), 0);
            QFile answer(QDir(folders[i]->path()).filePath(QStringLiteral("hotova.ivc")));
            QVERIFY(answer.open(QIODevice::ReadOnly));
            // The second CRLF line of each answer is the sequence number that program got.
            numbers << QString::fromLatin1(answer.readAll()).split(QStringLiteral("\r\n")).value(1);
        }
        numbers.sort();
        // Once sorted, the four numbers must be exactly 1 to 4, so no two programs took the same
        // number.
        QCOMPARE(numbers, (QStringList{"1", "2", "3", "4"}));
        QStringList expected;
        for (int n = 1; n <= stations; ++n)
            expected << QString::number(n) +
                            QStringLiteral("|Hlavička:0:0:0|Pokoj:800:15:120|Poplatek:30:0:0");
        // Each number holds one complete copy of the three rows, so no invoice lost lines to
        // another or took them over.
        QCOMPARE(storedInvoices(), expected);
    }

    // While the invoicing program runs, the bills are held: another
    // workstation cannot claim them (a save of them is refused); afterwards
    // they are free again.
    void billsHeldWhileTheProgramRuns() {
        TForm1& f = startAndSelect({QStringLiteral("26062001"), QStringLiteral("26062002")});
        ivc_.answer = "FV2026001\r\n7\r\n";
        const auto other = otherWorkstation();
        QStringList claimedMeanwhile;
        // Runs inside the invoicing program's run, so every successful claim here means the bills
        // were not held.
        ivc_.meanwhile = [&] {
            for (const QString& bill : {QStringLiteral("26062001"), QStringLiteral("26062002")})
                if (billclaim::tryClaim(*other, bill))
                    claimedMeanwhile << bill;
        };
        prompter_.expectMessages(1, 1);
        f.suiButton1->click();
        QCOMPARE(claimedMeanwhile, QStringList());
        // Both charges of 26062001 and the one of 26062002 are marked.
        QCOMPARE(one(QStringLiteral("select count(*) from re_zkasy where cfakt = 'FV2026001'")),
                 QStringLiteral("3"));
        // An empty result means the other workstation claimed both bills once the transfer had
        // ended.
        QVERIFY(billclaim::tryClaimAll(*other, {QStringLiteral("26062001"), QStringLiteral("26062002")})
                    .isEmpty());
    }

    // What stops the transfer before the invoicing program: a bill another
    // workstation holds, or one invoiced after the overview was loaded.
    // Nothing is made, and no bill stays held.
    void refusedBeforeTheProgram_data() {
        QTest::addColumn<QString>("invoiced");
        QTest::addColumn<QString>("message");
        // The other workstation claims 26062002 before the click, and only the second selected
        // bill is held.
        QTest::newRow("bill held by another workstation")
            << QString()
            << "Účet 26062002 právě ukládá nebo převádí do faktury jiná stanice. Faktura se nevystaví; "
               "zkuste to "
               "prosím znovu, až tam práce skončí.";
        // The overview still shows 26062002 as not invoiced, but the database already carries
        // FV000009.
        QTest::newRow("bill invoiced meanwhile")
            << "update re_zkasy set cfakt = 'FV000009', poradovec = 9 where cislouctu = '26062002'"
            << "Účet 26062002 je už ve faktuře FV000009; znovu jej fakturovat nelze. Faktura se nevystaví.";
    }
    void refusedBeforeTheProgram() {
        QFETCH(QString, invoiced);
        QFETCH(QString, message);
        TForm1& f = startAndSelect({QStringLiteral("26062001"), QStringLiteral("26062002")});
        const auto other = otherWorkstation();
        if (invoiced.isEmpty())
            QVERIFY(billclaim::tryClaim(*other, QStringLiteral("26062002")));
        else
            testdb::exec(invoiced);
        const QString before = state();
        prompter_.expectMessages(2, 1);
        f.suiButton1->click();
        QCOMPARE(prompter_.messages.last().text, message);
        QCOMPARE(state(), before);
        QVERIFY(ivc_.calls.isEmpty());
        QVERIFY(!scratchExists());
        // The other workstation can claim 26062001, so the workstation let go of the bills it had
        // claimed before refusing.
        QVERIFY(billclaim::tryClaim(*other, QStringLiteral("26062001")));
    }

    // Another workstation changes a bill after its charges went into the
    // invoice and before they are marked (a writer that does not wait for
    // the claim, or one that came after this workstation's connection died
    // and took its claims with it): nothing is marked, and the clerk learns
    // which invoice was made of the old content.
    void changedBeforeMarking_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<bool>("connectionDies");
        // A re-save puts the old rows back under their idents: what stays
        // is the new charge beside them.
        const QString added = QStringLiteral(
            "insert into re_zkasy (pokoj, typ, text, celkem, celkem_23, dan_23, cislouctu, cisloz, "
            "datumuctu, "
            "poradovec) values ('101', 'R', 'Víno', 120, 120, 20.83, '26062001', 1, '2026-03-03', 0)");
        // Adds a charge to 26062001 while the invoice is being made.
        QTest::newRow("charge added and re-saved") << added << "26062001" << false;
        QTest::newRow("amount changed")
            << "update re_zkasy set celkem = 950, celkem_5 = 950, dan_5 = 45.24 where "
               "cislouctu = '26062001' and typ = 'U'"
            << "26062001" << false;
        QTest::newRow("charge removed") << "delete from re_zkasy where cislouctu = '26062001' and typ = 'M'"
                                        << "26062001" << false;
        QTest::newRow("customer changed")
            << "update re_zkasy set firma = 'Jiná firma' where cislouctu = '26062001' "
               "and typ = 'U'"
            << "26062001" << false;
        QTest::newRow("invoiced elsewhere") << "update re_zkasy set cfakt = 'FV000009', poradovec = 9 where "
                                               "cislouctu = '26062002'"
                                            << "26062002" << false;
        // Same change, made only after this workstation's connection is killed and its claims have
        // gone with it.
        QTest::newRow("claims lost with the connection") << added << "26062001" << true;
    }
    void changedBeforeMarking() {
        QFETCH(QString, change);
        QFETCH(QString, bill);
        QFETCH(bool, connectionDies);
        TForm1& f = startAndSelect({QStringLiteral("26062001"), QStringLiteral("26062002")});
        ivc_.answer = "FV2026001\r\n7\r\n";
        const auto other = otherWorkstation();
        QString changed;
        ivc_.meanwhile = [&] {
            if (connectionDies) {
                // Kills the workstation's own session from the other connection.
                other->exec(QStringLiteral("kill ") + QString::number(ws_->mshotel.sessionId()));
                // The server lets the claims go with the connection.
                QTRY_VERIFY_WITH_TIMEOUT(billclaim::tryClaim(*other, bill), 5000);
            }
            other->exec(change);
            if (connectionDies)
                billclaim::release(*other, bill);
            // Taken after the change, so the comparison below proves that the marking added
            // nothing on top of it.
            changed = state();
        };
        prompter_.expectMessages(2, 1);
        f.suiButton1->click();
        QCOMPARE(
            prompter_.messages.last().text,
            QStringLiteral("Faktura FV2026001 byla vystavena z položek účtu ") + bill +
                QStringLiteral(", které mezitím změnila jiná stanice; faktura tak neodpovídá uloženému účtu. "
                               "Účty nebyly označeny jako fakturované. Fakturu FV2026001 ve fakturačním "
                               "programu stornujte a převod do faktury opakujte."));
        QCOMPARE(state(), changed);
        QVERIFY(!scratchExists());
    }

    // The connection fails around the marking after the invoice was made:
    // what got stored is read back, and whenever the bills are not marked
    // the clerk is told the invoice's number.
    void connectionFailsWhileMarking_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("fault");
        // When true, every statement after the first matching one fails as well, as with a server
        // that is gone for good.
        QTest::addColumn<bool>("always"); // every statement from then on
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("message");
        const QString notMarked =
            QStringLiteral("Faktura FV2026001 byla vystavena, ale účty se nepodařilo označit "
                           "jako fakturované:");
        // The drop comes before marking has begun; the bills still end up marked and no notice is
        // shown.
        QTest::newRow("lost before marking")
            << "start transaction" << int(Fault::DropBefore) << false << true << QString();
        // The commit is done but its answer is lost; reading back finds the bills marked, so the
        // clerk is not warned.
        QTest::newRow("answer to commit lost")
            << "commit" << int(Fault::LoseAnswer) << false << true << QString();
        // Dropped at the update, so the transaction never commits: nothing is marked and the
        // notice names the invoice.
        QTest::newRow("lost during marking")
            << "update re_zkasy set cfakt" << int(Fault::DropBefore) << false << false << notMarked;
        // From the commit on, no statement gets through, so the workstation cannot read back
        // whether the marking stuck.
        QTest::newRow("server gone for good") << "commit" << int(Fault::DropBefore) << true << false
                                              << "Faktura FV2026001 byla vystavena, ale při označování účtů "
                                                 "se přerušilo spojení s databází a nelze "
                                                 "zjistit, zda byly označeny:";
    }
    void connectionFailsWhileMarking() {
        QFETCH(QString, statement);
        QFETCH(int, fault);
        QFETCH(bool, always);
        QFETCH(bool, marked);
        QFETCH(QString, message);
        TForm1& f = startAndSelect({QStringLiteral("26062001"), QStringLiteral("26062002")});
        ivc_.answer = "FV2026001\r\n7\r\n";
        bool struck = false;
        // Only the first statement that starts with the prefix gets the fault, unless always is
        // set; struck records that it happened.
        ws_->mshotel.setFaultHook([&](const QString& sql) {
            if ((struck && always) || (!struck && sql.startsWith(statement))) {
                struck = true;
                return Fault{Fault::Kind(fault), 0};
            }
            return Fault{};
        });
        const QString before = state();
        prompter_.expectMessages(message.isEmpty() ? 1 : 2, 1);
        f.suiButton1->click();
        // Cleared right after the click, so the checks and the cleanup run without faults.
        ws_->mshotel.setFaultHook({});
        // Fails the row if the statement it targets was never sent.
        QVERIFY(struck);
        if (marked) {
            QCOMPARE(one(QStringLiteral(
                         "select group_concat(distinct concat(cislouctu, ':', cfakt, ':', poradovec) "
                         "order by cislouctu) from re_zkasy where cislouctu in ('26062001', "
                         "'26062002')")),
                     QStringLiteral("26062001:FV2026001:7,26062002:FV2026001:7"));
        } else {
            QCOMPARE(state(), before);
            const QString shown = prompter_.messages.last().text;
            QVERIFY2(shown.startsWith(message), qPrintable(shown));
            QVERIFY2(shown.endsWith(
                         QStringLiteral("FV2026001 ve fakturačním programu stornujte a převod do faktury "
                                        "opakujte.")),
                     qPrintable(shown));
        }
    }

    // A refused statement after the invoice was made: the invoice's number.
    void serverRefusesTheMarking() {
        TForm1& f = startAndSelect({QStringLiteral("26062001")});
        ivc_.answer = "FV2026001\r\n7\r\n";
        // Runs after the invoice is made, so every statement on pokladna in the marking is
        // refused.
        ivc_.meanwhile = [] { testdb::exec(QStringLiteral("rename table pokladna to pokladna_jinde")); };
        prompter_.expectMessages(2, 1);
        f.suiButton1->click();
        // Restored before the checks, so the following tests find the table.
        testdb::exec(QStringLiteral("rename table pokladna_jinde to pokladna"));
        const QString shown = prompter_.messages.last().text;
        QVERIFY2(shown.startsWith(
                     QStringLiteral("Faktura FV2026001 byla vystavena, ale účty se nepodařilo označit "
                                    "jako fakturované:\n")),
                 qPrintable(shown));
        QVERIFY2(shown.endsWith(
                     QStringLiteral("Účty zůstaly neoznačené. Fakturu FV2026001 ve fakturačním programu "
                                    "stornujte a převod do faktury opakujte.")),
                 qPrintable(shown));
        // Only the row of 26061001 from init still carries an invoice number.
        QCOMPARE(one(QStringLiteral("select count(*) from re_zkasy where cfakt is not null")),
                 QStringLiteral("1"));
    }

    // Another workstation holds a lock on a bill's rows when the marking
    // starts: the server gives up waiting, and the marking runs again.
    void lockConflictWhileMarkingIsRetried() {
        TForm1& f = startAndSelect({QStringLiteral("26062001"), QStringLiteral("26062002")});
        ivc_.answer = "FV2026001\r\n7\r\n";
        // Only this workstation's session waits a single second for a lock before giving up.
        ws_->mshotel.exec(QStringLiteral("set session innodb_lock_wait_timeout = 1"));
        const auto other = otherWorkstation();
        ivc_.meanwhile = [&] {
            other->exec(QStringLiteral("start transaction"));
            // The other workstation locks the rows of 26062001 while the program runs, so the
            // first marking attempt waits and times out.
            other->exec(QStringLiteral("select ident from re_zkasy where cislouctu = '26062001' for update"));
        };
        int lockingReads = 0;
        ws_->mshotel.setFaultHook([&](const QString& sql) {
            // On the second locking read the lock is released, so the retry succeeds; the hook
            // itself never injects a fault.
            if (sql.startsWith(QStringLiteral("select ident, cislouctu")) && ++lockingReads == 2)
                other->exec(QStringLiteral("rollback"));
            return Fault{};
        });
        prompter_.expectMessages(1, 1);
        f.suiButton1->click();
        ws_->mshotel.setFaultHook({});
        // Exactly one retry: the first read timed out and the second went through.
        QCOMPARE(lockingReads, 2);
        QCOMPARE(
            one(QStringLiteral("select count(*) from re_zkasy where cfakt = 'FV2026001' and poradovec = 7")),
            QStringLiteral("3"));
        // After the retry the UB journal row of 26062001 is also gone.
        QCOMPARE(one(QStringLiteral("select count(*) from pokladna where typ = 'UB' and cidok = 26062001")),
                 QStringLiteral("0"));
    }

    // A town line shorter than a postcode is all postcode.
    void shortTownLine() {
        // fadr3 of three characters, shorter than the six a postcode takes.
        testdb::exec(QStringLiteral("update re_zkasy set fadr3 = '123' where cislouctu = '26062001'"));
        TForm1& f = startAndSelect({QStringLiteral("26062001")});
        ivc_.answer = "FV1\r\n1\r\n";
        prompter_.expectMessages(1, 1);
        f.suiButton1->click();
        // If the program was never run, the failure shows the messages that were not scripted.
        QVERIFY2(!ivc_.rows.isEmpty(), qPrintable(prompter_.unscripted.join(u'|')));
        QCOMPARE(ivc_.rows.first().value(QStringLiteral("odbpsc")).toString(), QStringLiteral("123"));
        QCOMPARE(ivc_.rows.first().value(QStringLiteral("odb4")).toString(), QString());
    }
};

QTEST_MAIN(TestInvoicing)
#include "tst_invoicing.moc"
