// Company bills to an invoice through the main window: the question, the
// scratch table the invoicing program reads, and the bills marked from its
// answer.
#include "app/OverviewModel.h"
#include "core/Cp1250.h"
#include "invoicing/Transfer.h"
#include "platform/ExternalProgram.h"
#include "tests/support/GuiTestBase.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

namespace {

// The invoicing program as the test wants it: it notes what it was given,
// reads the scratch table while it exists and answers through hotova.ivc.
struct FakeInvoicing : ExternalProgram {
    QString dir;
    QStringList calls;
    QList<QVariantMap> rows; // the scratch table as the program saw it
    QByteArray answer;       // hotova.ivc to write; empty: none
    bool run(const QString& program, const QString& arguments, bool, QString*) override {
        calls << QFileInfo(program).fileName() + u'|' + arguments;
        const QString table = arguments.section(u'"', 3, 3);
        rows.clear();
        QSqlQuery q = QSqlDatabase::database(QStringLiteral("fixture")).exec(
            QStringLiteral("select * from ") + table + QStringLiteral(" order by celkem is not null, celkem"));
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < q.record().count(); ++i)
                row.insert(q.record().fieldName(i), q.value(i));
            rows << row;
        }
        if (!answer.isEmpty()) {
            QFile f(QDir(dir).filePath(QStringLiteral("hotova.ivc")));
            f.open(QIODevice::WriteOnly);
            f.write(answer);
        }
        return true;
    }
};

} // namespace

class TestInvoicing : public QObject, public GuiTestBase {
    Q_OBJECT
    FakeInvoicing ivc_;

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
    QString state() {
        return one(QStringLiteral("select group_concat(concat(cislouctu, ':', coalesce(cfakt, ''), ':', "
                                  "coalesce(poradovec, '')) order by ident) from re_zkasy")) +
               u'|' + one(QStringLiteral("select group_concat(concat(typ, cidok) order by id) from pokladna"));
    }
    bool scratchExists() {
        return testdb::scalar(QStringLiteral("select count(*) from information_schema.tables where table_schema = "
                                             "database() and table_name = '") +
                              ws_->bill.dofTab + u'\'')
                   .toInt() > 0;
    }

private Q_SLOTS:
    void initTestCase() { enterProgramFolder(); }
    void init() {
        freshWorkstation();
        ivc_ = FakeInvoicing();
        ivc_.dir = dir_.path();
        testdb::resetHotel();
        testdb::exec(QStringLiteral(
            "insert into re_zkasy (pokoj, typ, text, celkem, celkem_5, dan_5, celkem_23, dan_23, celkem_0, cislouctu, "
            "cisloz, datumuctu, ico, dico, firma, fadr1, fadr2, fadr3, objed, poradovec, cfakt) values "
            "('101', 'U', 'Ubytování', 900, 900, 42.86, 0, 0, 0, '26062001', 1, '2026-03-03', '12345678', 'CZ12345678', "
            "'Firma \\\"Alfa\\\" \\\\ s.r.o.', 'Hlavní 1', 'patro 2', '588 56 Telč', 'OBJ-7', 0, null),"
            "('101', 'M', 'Poplatek', 100, 0, 0, 0, 0, 100, '26062001', 1, '2026-03-03', '', '', '', '', '', '', '', 0, null),"
            "('102', 'R', 'Večeře', 250.5, 0, 0, 250.5, 43.47, 0, '26062002', 2, '2026-03-03', '87654321', 'CZ87654321', "
            "'Beta a.s.', 'Boční 2', '', '110 00 Praha', '', 0, null),"
            "('103', 'U', 'Pobyt s poplatkem', 500, 400, 19.05, 0, 0, 100, '26062003', 3, '2026-03-03', '', '', '', '', "
            "'', '', '', 0, null),"
            "('104', 'R', 'Oběd', 80, 0, 0, 80, 13.88, 0, '26061001', 4, '2026-03-02', '11111111', '', 'Gama', '', '', "
            "'', '', 9, '2026009'),"
            // an open charge: its empty bill number must not trouble the marking
            "('105', 'R', 'Káva', 40, 0, 0, 40, 6.94, 0, '', 5, null, '', '', '', '', '', '', '', 0, null)"));
        testdb::exec(QStringLiteral("insert into pokladna (typ, cidok, poradovec) values ('UB', 26062001, 26062001), "
                                    "('KE', 26062002, 26062002), ('UB', 26062003, 26062003)"));
        writeOwnSettings();
        writeWindowsFile(file(QStringLiteral("0.rad")), QStringLiteral("Faktury\n2026\n\nFV\n14\n"));
        clock_.current = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    }
    void cleanup() { finishTest(); }

    // The question counts only bills not invoiced yet; "Zpět" leaves all as it was.
    void questionAndCancel() {
        TForm1& f = startAndSelect({QStringLiteral("26062001"), QStringLiteral("26062002"), QStringLiteral("26061001")});
        const QString before = state();
        prompter_.expectMessages(1, 2);
        f.suiButton1->click();
        QCOMPARE(prompter_.messages.last().text, QStringLiteral("Počet vyúčtování: 2. Suma: 1250.50Kč. Do faktury?"));
        QCOMPARE(prompter_.messages.last().caption, QStringLiteral("Hotel - účtování"));
        QCOMPARE(f.ExrxDBGrid1->selectionModel()->selectedRows().size(), 2);
        QVERIFY(ivc_.calls.isEmpty());
        QCOMPARE(state(), before);
    }

    // The scratch table column by column, the program's command line, the
    // bills marked and their hotel journal rows gone.
    void transferMarksTheBills() {
        TForm1& f = startAndSelect({QStringLiteral("26062002"), QStringLiteral("26062001"), QStringLiteral("26062003")});
        f.suiButton1->show();
        ivc_.answer = "FV2026001\r\n7\r\n";
        prompter_.expectMessages(1, 1);
        f.suiButton1->click();
        QCOMPARE(ivc_.calls, QStringList{QStringLiteral("ivc|\"H\" \"") + ws_->bill.dofTab + u'"'});
        QCOMPARE(ivc_.rows.size(), 1 + 5);
        const QVariantMap header = ivc_.rows.first();
        QCOMPARE(header.value(QStringLiteral("ks")).toString(), QStringLiteral("0308"));
        QCOMPARE(header.value(QStringLiteral("ico")).toString(), QStringLiteral("12345678")); // first in bill order
        QCOMPARE(header.value(QStringLiteral("odb1")).toString(), QStringLiteral("Firma \"Alfa\" \\ s.r.o."));
        QCOMPARE(header.value(QStringLiteral("odb2")).toString(), QStringLiteral("Hlavní 1"));
        QCOMPARE(header.value(QStringLiteral("odb3")).toString(), QStringLiteral("patro 2"));
        QCOMPARE(header.value(QStringLiteral("odbpsc")).toString(), QStringLiteral("588 56"));
        QCOMPARE(header.value(QStringLiteral("odb4")).toString(), QStringLiteral(" Telč"));
        QCOMPARE(header.value(QStringLiteral("uhrada")).toString(), QStringLiteral("PŘEVOD"));
        QCOMPARE(header.value(QStringLiteral("splatnost")).toDate(), QDate(2026, 3, 19));
        QCOMPARE(header.value(QStringLiteral("vystaveni")).toDate(), QDate(2026, 3, 5));
        QCOMPARE(header.value(QStringLiteral("rada")).toString(), QStringLiteral("FV"));
        QCOMPARE(header.value(QStringLiteral("text")).toString(),
                 QStringLiteral("Fakturujeme Vám za služby spojené s ubytováním"));
        QCOMPARE(header.value(QStringLiteral("objednavka")).toString(), QString());
        QStringList lines;
        for (int i = 1; i < ivc_.rows.size(); ++i) {
            const QVariantMap& r = ivc_.rows[i];
            lines << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(r.value(QStringLiteral("text")).toString(), r.value(QStringLiteral("celkem")).toString(),
                              r.value(QStringLiteral("dan")).toString(), r.value(QStringLiteral("dph")).toString(),
                              r.value(QStringLiteral("objednavka")).toString());
        }
        QCOMPARE(lines, (QStringList{"Poplatek|100|0|0|OBJ-7", "Pobyt s poplatkem|100|0|0|OBJ-7",
                                     "Večeře|207.03|21|43.47|OBJ-7", "Pobyt s poplatkem|380.95|15|19.05|OBJ-7",
                                     "Ubytování|857.14|15|42.86|OBJ-7"}));
        QCOMPARE(one(QStringLiteral("select group_concat(distinct concat(cfakt, ':', poradovec)) from re_zkasy where "
                                    "cislouctu in ('26062001', '26062002', '26062003')")),
                 QStringLiteral("FV2026001:7"));
        QCOMPARE(one(QStringLiteral("select group_concat(concat(typ, cidok) order by id) from pokladna")),
                 QStringLiteral("KE26062002"));
        QVERIFY(!scratchExists());
        QVERIFY(f.suiButton1->isHidden());
        const int row = f.msvyuc->find(QStringLiteral("cislouctu"), QStringLiteral("26062001"));
        QCOMPARE(f.msvyuc->text(row, QStringLiteral("uzfa")), QStringLiteral("F"));
        QFile tt(QStringLiteral("tt.txt"));
        QVERIFY(tt.open(QIODevice::ReadOnly));
        QVERIFY(cp1250::decode(tt.readAll()).contains(QStringLiteral("\"Firma \"\"Alfa\"\" \\\\ s.r.o.\"")));
    }

    // The program made no invoice (a stale file from before is gone first),
    // or answered what cannot be used: the bills stay as they were.
    void noUsableAnswer_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << QByteArray() << QString();
        QTest::newRow("one line") << QByteArray("FV2026001\r\n") << QStringLiteral("Faktura byla vystavena");
        QTest::newRow("no number") << QByteArray("FV2026001\r\nsedm\r\n") << QStringLiteral("Faktura byla vystavena");
        QTest::newRow("too long") << QByteArray(30, 'X') + "\r\n7\r\n" << QStringLiteral("Faktura byla vystavena");
    }
    void noUsableAnswer() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        QFile stale(file(QStringLiteral("hotova.ivc")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("FV2025999\r\n3\r\n");
        stale.close();
        TForm1& f = startAndSelect({QStringLiteral("26062001")});
        ivc_.answer = answer;
        const QString before = state();
        prompter_.expectMessages(message.isEmpty() ? 1 : 2, 1);
        f.suiButton1->click();
        QCOMPARE(state(), before);
        QVERIFY(!scratchExists());
        if (!message.isEmpty())
            QVERIFY2(prompter_.messages.last().text.startsWith(message), qPrintable(prompter_.messages.last().text));
    }

    // What stops the transfer before anything is made.
    void stoppedBeforeAnything_data() {
        QTest::addColumn<QString>("bills");
        QTest::addColumn<QString>("rad");
        QTest::addColumn<QString>("fix");
        QTest::addColumn<QString>("message");
        QTest::newRow("no company") << "26062003" << "Faktury\n2026\n\nFV\n14\n" << ""
                                    << "Mezi vybranými účty není žádný účet firmy (s IČO); faktura se nevystaví.";
        QTest::newRow("0.rad short") << "26062001" << "Faktury\n2026\n" << ""
                                     << "Soubor 0.rad musí mít na 4. řádku řadu faktur a na 5. řádku počet dní splatnosti (celé číslo).";
        QTest::newRow("days not a number") << "26062001" << "a\nb\nc\nFV\nčtrnáct\n" << ""
                                           << "Soubor 0.rad musí mít na 4. řádku řadu faktur a na 5. řádku počet dní splatnosti (celé číslo).";
        QTest::newRow("NULL in the customer") << "26062001" << "Faktury\n2026\n\nFV\n14\n"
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
        const QString program = file(QStringLiteral("ivc"));
        QFile::remove(program);
        QVERIFY(QFile::copy(QStringLiteral(IVC_PATH), program));
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        qputenv("NOCLEX_IVC_DATABASE", testdb::databaseName().toUtf8());
        qputenv("NOCLEX_IVC_ANSWER", answer);
        qputenv("NOCLEX_IVC_LOG", file(QStringLiteral("ivc.log")).toUtf8());
        QtExternalProgram real;
        TForm1& f = startAndSelect({QStringLiteral("26062001"), QStringLiteral("26062002")});
        ws_->seams.externalProgram = &real;
        const QString before = state();
        prompter_.expectMessages(1, 1);
        f.suiButton1->click();
        qunsetenv("NOCLEX_IVC_ANSWER");
        qunsetenv("NOCLEX_IVC_DATABASE");
        qunsetenv("NOCLEX_IVC_LOG");
        QFile log(file(QStringLiteral("ivc.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY2(log.readAll().contains(" rows=4 "), "the program did not read the header and three lines");
        if (marked) {
            QCOMPARE(one(QStringLiteral("select group_concat(distinct concat(cfakt, ':', poradovec)) from re_zkasy "
                                        "where cislouctu in ('26062001', '26062002')")),
                     QStringLiteral("FV000001:1"));
        } else {
            QCOMPARE(state(), before);
        }
        QVERIFY(!scratchExists());
    }

    // A town line shorter than a postcode is all postcode.
    void shortTownLine() {
        testdb::exec(QStringLiteral("update re_zkasy set fadr3 = '123' where cislouctu = '26062001'"));
        TForm1& f = startAndSelect({QStringLiteral("26062001")});
        ivc_.answer = "FV1\r\n1\r\n";
        prompter_.expectMessages(1, 1);
        f.suiButton1->click();
        QVERIFY2(!ivc_.rows.isEmpty(), qPrintable(prompter_.unscripted.join(u'|')));
        QCOMPARE(ivc_.rows.first().value(QStringLiteral("odbpsc")).toString(), QStringLiteral("123"));
        QCOMPARE(ivc_.rows.first().value(QStringLiteral("odb4")).toString(), QString());
    }
};

QTEST_MAIN(TestInvoicing)
#include "tst_invoicing.moc"
