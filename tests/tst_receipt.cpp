// The till receipt: uctenka.txt built from the working table, the printer's
// own language, printing on the chosen receipt printer, the printer menu
// and the suite's receipt program.
#include "app/OverviewModel.h"
#include "core/Cp1250.h"
#include "core/ProfileFile.h"
#include "platform/ExternalProgram.h"
#include "printing/Dpl.h"
#include "printing/Receipt.h"
#include "tests/support/CapturingPrinter.h"
#if defined(NOCLEX_HAVE_CUPS)
#include "platform/CupsRawPrinter.h"
#include "tests/support/PrivateCups.h"
#endif
#include "tests/support/GuiTestBase.h"
#include "widgets/DateEdit.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Records the programs it was asked to start.
struct RecordingPrograms : ExternalProgram {
    // Each entry is the program's file name without its folder, a bar, then the arguments exactly
    // as passed, so a test can compare the whole list of calls at once.
    QStringList calls;
    // Ignores the wait flag and the error text and always reports success, so the code under test
    // never takes its failure path through this recorder.
    bool run(const QString& program, const QString& arguments, bool, QString*) override {
        calls << QFileInfo(program).fileName() + u'|' + arguments;
        return true;
    }
};

// Cut into 60-character pieces this gives five full pieces (300 characters) and a sixth of only
// the 44 B's, which is what the PKP test checks for the last piece.
const QString kPkp = QString(300, u'A') + QString(44, u'B'); // 344 characters

} // namespace

// Each slot starts from a fresh workstation, a new capturing printer and recorder, and the hotel
// data reset and refilled in init.
class TestReceipt : public QObject, public GuiTestBase {
    Q_OBJECT
    CapturingPrinter printer_;
    RecordingPrograms programs_;

    // Hands the window the capturing printer and recorder before anything can print, then opens
    // the bill as a double click on its row would. If the number is not found, no bill is opened
    // and only the dates are set.
    TForm1& startWithBill(const QString& number = QStringLiteral("26062001")) {
        TForm1& f = start();
        ws_->seams.rawPrinter = &printer_;
        ws_->seams.externalProgram = &programs_;
        // A negative row means the bill is not in the overview; the grid is then left without a
        // current row.
        const int row = f.msvyuc->find(QStringLiteral("cislouctu"), number);
        if (row >= 0) {
            f.ExrxDBGrid1->setCurrentIndex(f.msvyuc->index(row, 0));
            f.suitempExrxDBGrid1DblClick();
        }
        // The dates go to the receipt in the order set, so the tax-document line reads
        // "4.3.2026-1.3.2026;3 nocí".
        f.DateEdit1->setDate(QDate(2026, 3, 4)); // either order: 3 nights
        f.DateEdit2->setDate(QDate(2026, 3, 1));
        return f;
    }
    // Reads uctenka.txt from the test folder, drops the final CR LF, decodes Windows-1250 and
    // splits on CR LF. On failure it returns a one-element list naming the problem, so a QCOMPARE
    // shows it in the diff.
    QStringList receiptLines() const {
        QFile f(file(QStringLiteral("uctenka.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no file)")};
        const QByteArray bytes = f.readAll();
        // A file with bare LF ends, or none at the end, would otherwise split into wrong lines;
        // the marker string makes the comparison fail readably instead.
        if (!bytes.endsWith("\r\n"))
            return {QStringLiteral("(no CR LF at the end)")};
        // Removing the last CR LF first keeps split from adding an empty element: "a\r\nb\r\n"
        // becomes "a\r\nb" and then {"a", "b"}.
        return cp1250::decode(bytes.chopped(2)).split(QStringLiteral("\r\n"));
    }
    // The first column of the query's first row, as text.
    QString one(const QString& sql) { return testdb::scalar(sql).toString(); }

private Q_SLOTS:
    void initTestCase() { enterProgramFolder(); }
    // The four charges of bill 26062001 (R 305, U 2400, M 200, P 45) add up to the 2950 stored in
    // celkemm, and each carries the FIK, so the receipt prints the FIK rather than the PKP.
    void init() {
        freshWorkstation();
        printer_ = CapturingPrinter();
        programs_ = RecordingPrograms();
        testdb::resetHotel();
        testdb::exec(QStringLiteral("insert into re_zkasy (pokoj, typ, text, celkem, celkemm, celkem_5, "
                                    "dan_5, celkem_23, dan_23, celkem_0, "
                                    "cislouctu, cisloz, datumuctu, modul, zaloha, kdo, fik, datum) values "
                                    "('101', 'R', 'Večeře, pivo, víno, káva', 305, 2950, 0, 0, 305, 52.93, "
                                    "0, '26062001', 7, '2026-03-03', "
                                    "'HOTEL', 0, 'Jan Novák, Praha', 'FIK-123', '2026-03-02'),"
                                    "('101', 'U', 'Ubytování', 2400, 2950, 2400, 114.29, 0, 0, 0, "
                                    "'26062001', 7, '2026-03-03', 'HOTEL', 0, "
                                    "'Jan Novák, Praha', 'FIK-123', '2026-03-01'),"
                                    "('101', 'M', 'Parkovné auto:2 dny,SPZ:ABC 12', 200, 2950, 0, 0, 0, 0, "
                                    "200, '26062001', 7, '2026-03-03', "
                                    "'HOTEL', 0, 'Jan Novák, Praha', 'FIK-123', '2026-03-01'),"
                                    "('101', 'P', 'Pohled #1; ZU test', 45, 2950, 0, 0, 45, 7.81, 0, "
                                    "'26062001', 7, '2026-03-03', 'HOTEL', 0, "
                                    "'Jan Novák, Praha', 'FIK-123', '2026-03-02')"));
        // The journal row holds the 344-character PKP, the BKP and the mode text. It starts with
        // kc 0 and euro 100, so receiptFile can see both rewritten by printing.
        testdb::exec(
            QStringLiteral(
                "insert into pokladna (typ, cidok, poradovec, pokdoklad, kc, castka, euro, fik, pkp, "
                "bkp, kasa_prov_rez) values ('UB', 26062001, 26062001, 'P26062001', 0, 2950, 100, "
                "'FIK-123', '%1', 'AAAA1111-BBBB2222-CCCC3333-DDDD4444-EEEE5555', "
                "'003/11/běžný režim')")
                .arg(kPkp));
        // With euro 100 on every charge row, the distinct-value check after printing proves each
        // row was reset, not just one.
        testdb::exec(QStringLiteral("update re_zkasy set euro = 100"));
        // The stored choice counts from one; the capturing printer receives it as index 1.
        writeOwnSettings(testdb::settings(), QStringLiteral("[TForm1]\nTiskarna=2\n"));
        // Uctenkova=N sends the receipt straight to the raw printer; the tests that set A get a
        // call to the receipt program and no printer job. Item0, Item3 and the two edit values
        // become the header lines of the expected receipt.
        writeLodgix(QStringLiteral(
            "[Tisk]\nUctenkova=N\n[TForm3.suiMemo3_Lines]\nItem0=Hotel Na Vyhlídce\n"
            "Item3=tel. 567 213 444\n[TForm3]\nsuiEdit7_Text=26435451\nsuiEdit8_Text=CZ26435451\n"));
        // The fixed clock gives the last receipt line, "04.03.2026  09:05:07".
        clock_.current = QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7));
    }
    void cleanup() { finishTest(); }

    // A bill with every kind of charge, its FIK, no advance: the file, line
    // by line, in Windows-1250 with CR LF; the currency reset.
    void receiptFile() {
        // The window's print button builds uctenka.txt from the working table and prints it.
        TForm1& f = startWithBill();
        f.suiButton4->click();
        // Each line is a size digit, '#', then text, with ';' splitting it into two columns. The
        // VAT recap is traced from the rows: higher rate 305+45 = 350 minus tax 52.93+7.81 = 60.74
        // gives 289.26; lower rate 2400 − 114.29 = 2285.71; zero rate 200. The guest line keeps
        // only "Jan Novák" of "Jan Novák, Praha".
        const QStringList expected{"2# ",
                                   "2# ",
                                   "3#Hotel Na Vyhlídce",
                                   "1#IČO: 26435451 DIČ: CZ26435451",
                                   "1#tel. 567 213 444",
                                   "1# ",
                                   "3#VYUČTOVÁNÍ POBYTU",
                                   "2#Jan Novák",
                                   "1# ",
                                   "1#Daňový doklad;26062001",
                                   "1#4.3.2026-1.3.2026;3 nocí",
                                   "1# ",
                                   "2#Ubytování;101",
                                   "1# ",
                                   "1#----------------------------------------",
                                   "1#Ubytování:; ",
                                   "1#;2400",
                                   "1#Auto:2 dny,SPZ:ABC 12; ",
                                   "1#;200",
                                   "1#Večeře:, pivo:; ",
                                   "1#       víno:, káva:; ",
                                   "1#;305",
                                   "1#Pohled  1:, ZU:test; ",
                                   "1#;45",
                                   "1#----------------------------------------",
                                   "3#;Celkem: 2950 Kč",
                                   "1# ",
                                   "2#;Rekapitulace DPH",
                                   "1#;Základ vyšší: 289.26",
                                   "1#;DPH vyšší: 60.74",
                                   "1#;Základ nižší: 2285.71",
                                   "1#;DPH nižší: 114.29",
                                   "1#;Základ 0: 200.00",
                                   "2# ",
                                   "2#",
                                   "2# ",
                                   "0#FIK: FIK-123",
                                   "0#BKP: AAAA1111-BBBB2222-CCCC3333-DDDD4444-EEEE5555",
                                   "0#003/11/běžný režim",
                                   "2# ",
                                   "1#Dekujeme za Vasi navstevu!",
                                   "1#04.03.2026  09:05:07"};
        QCOMPARE(receiptLines(), expected);
        // Printing sets the journal row's euro to 0 and kc to the bill total.
        QCOMPARE(one(QStringLiteral("select concat(euro, '|', kc) from pokladna")), QStringLiteral("0|2950"));
        QCOMPARE(one(QStringLiteral("select group_concat(distinct euro) from re_zkasy")),
                 QStringLiteral("0"));
        QCOMPARE(printer_.jobs.size(), 1);
        // Jobs record the printer index from zero.
        QCOMPARE(printer_.jobs.first().first, 1); // "Tiskarna=2": the second printer
        // 2400 + 305 + 200 + 45, the four charges.
        QCOMPARE(ws_->bill.sumaUctu, 2950.0);
    }

    // Without a FIK on the rows: the PKP in six pieces; an advance gets its line.
    void pkpPiecesAndAdvance() {
        // With no FIK on any row, the receipt falls back to the PKP. An advance of 500 on the rows
        // adds the advance line.
        testdb::exec(QStringLiteral("update re_zkasy set fik = '', zaloha = 500"));
        TForm1& f = startWithBill();
        f.suiButton4->click();
        const QStringList lines = receiptLines();
        // The first 60-character piece of the PKP locates the block; the following five lines must
        // be the remaining pieces in order.
        const qsizetype at = lines.indexOf(QStringLiteral("0#") + kPkp.left(60));
        QVERIFY2(at > 0, qPrintable(lines.join(u'\n')));
        for (int i = 1; i < 6; ++i)
            QCOMPARE(lines[at + i], QStringLiteral("0#") + kPkp.mid(60 * i, 60));
        // The sixth piece is short: 344 − 300 leaves the 44 B's.
        QCOMPARE(lines[at + 5], QStringLiteral("0#") + QString(44, u'B'));
        QVERIFY(lines.contains(QStringLiteral("1#(odečtena záloha: 500 Kč )")));
        QVERIFY(!lines.contains(QStringLiteral("0#FIK: FIK-123")));
    }

    // No journal row: no tax-document line, empty codes, and the receipt
    // program gets an empty document number.
    void withoutJournalRowToTheReceiptProgram() {
        // With no journal row there is no document number and no codes, and Uctenkova=A routes the
        // receipt to the receipt program.
        testdb::exec(QStringLiteral("delete from pokladna"));
        testdb::exec(QStringLiteral("update re_zkasy set fik = ''"));
        writeLodgix(QStringLiteral("[Tisk]\nUctenkova=A\n"));
        TForm1& f = startWithBill();
        f.suiButton4->click();
        const QStringList lines = receiptLines();
        QVERIFY(!lines.join(u'\n').contains(QStringLiteral("Daňový doklad")));
        QVERIFY(lines.contains(QStringLiteral("0#BKP: ")));
        QCOMPARE(programs_.calls,
                 QStringList{QStringLiteral("bonprint| /h")}); // "bonprint.exe " + "" + " /h"
        // When the receipt program is used, nothing goes to the raw printer.
        QVERIFY(printer_.jobs.isEmpty());
    }

    // Each row gives a charge text and the lines itemLines makes for an amount of 99.5. The amount
    // always comes last, after ';', in the right column. Comma parts go two to a line, and later
    // lines are indented by six spaces, so "a,b,c" leaves an empty fourth slot ":".
    void itemTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one word") << "Ubytování" << QStringList{"1#Ubytování:; ", "1#;99.5"};
        QTest::newRow("parking") << "Parkovné auto:2 dny,SPZ:ABC 12"
                                 << QStringList{"1#Auto:2 dny,SPZ:ABC 12; ", "1#;99.5"};
        QTest::newRow("three parts") << "a,b,c" << QStringList{"1#a:,b:; ", "1#      c:,:; ", "1#;99.5"};
        QTest::newRow("four parts") << "a,b,c,d" << QStringList{"1#a:,b:; ", "1#      c:,d:; ", "1#;99.5"};
        QTest::newRow("second colon dropped") << "x:y:z" << QStringList{"1#x:y; ", "1#;99.5"};
        // Both "zu" in this text come out as "ZU"; the row fixes the exact output for repeated
        // marks.
        QTest::newRow("ZU in any case") << "Pobyt zu  zu noc" << QStringList{"1#Pobyt ZU: ZU; ", "1#;99.5"};
        // '#' and ';' in a text would be read as markup, so here they come out as a blank and as a
        // part separator.
        QTest::newRow("markup in a copied text") << "A#b;c" << QStringList{"1#A b:,c:; ", "1#;99.5"};
    }
    void itemTexts() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        // Calls the line builder directly, without the window or the file.
        QCOMPARE(receipt::itemLines(text, 99.5), lines);
    }

    // A row without a bill number: said, no file, the print order written.
    void rowWithoutBillNumber() {
        // Blanking the bill number on only the P row is enough to refuse printing.
        TForm1& f = startWithBill();
        testdb::exec(QStringLiteral("update ") + ws_->bill.pracTab +
                     QStringLiteral(" set cislouctu = '' where typ = 'P'"));
        // The prompter is told one message is due before the click.
        prompter_.expectMessages(1);
        f.suiButton4->click();
        QCOMPARE(prompter_.messages.last().text, QStringLiteral("Není číslo vyučtování! Nelze tisknout!"));
        QVERIFY(!QFile::exists(file(QStringLiteral("uctenka.txt"))));
        // Sorted by typ (M, P, R, U), the rows read B, E, D, A. The print order is written to the
        // working table even though printing is refused.
        QCOMPARE(one(QStringLiteral("select group_concat(idxpor order by typ) from ") + ws_->bill.pracTab),
                 QStringLiteral("B,E,D,A"));
        QVERIFY(printer_.jobs.isEmpty());
    }

    // An empty working table: a message, nothing written, nothing printed.
    void emptyWorkTable() {
        // Deleting all rows from the workstation's working table leaves the bill open but empty.
        TForm1& f = startWithBill();
        testdb::exec(QStringLiteral("delete from ") + ws_->bill.pracTab);
        prompter_.expectMessages(1);
        f.suiButton4->click();
        QCOMPARE(prompter_.messages.last().text,
                 QStringLiteral("Na účtu nejsou žádné položky; účtenka se netiskne."));
        QVERIFY(!QFile::exists(file(QStringLiteral("uctenka.txt"))));
    }

    // Each row pairs a file line with the text part of its printer record. records skips the
    // 15-byte header ("1411000"+"0020"+"0005" in dplStream). The text width follows the size
    // digit: 40 for 1, 30 for 2, 23 for 3 and 60 for 0.
    void records_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("text");
        // Accents become plain letters. The left column is padded and the right one ends the 40
        // columns: 13 + 19 + 8.
        QTest::newRow("two columns, accents")
            << cp1250::encode(QStringLiteral("1#Daňový doklad;26062001"))
            << QByteArray("Danovy doklad") + QByteArray(19, ' ') + "26062001";
        QTest::newRow("blank line") << QByteArray("2# ") << QByteArray(30, ' ');
        QTest::newRow("nothing after #") << QByteArray("2#") << QByteArray(30, ' ');
        // A text longer than its width is kept whole, not cut.
        QTest::newRow("longer than the width")
            << QByteArray("3#") + QByteArray(24, 'X') << QByteArray(24, 'X');
        QTest::newRow("centred") << cp1250::encode(QStringLiteral("3#VYUČTOVÁNÍ POBYTU"))
                                 << QByteArray("   VYUCTOVANI POBYTU   ");
        // With nothing after ';' the line is one column, centred in 40: 19 blanks, x, 20 blanks.
        QTest::newRow("trailing ; is one column")
            << QByteArray("1#x;") << QByteArray(19, ' ') + 'x' + QByteArray(20, ' ');
        // A size digit outside the ones used falls back to the width of 40, here with the text
        // right-aligned after ';'.
        QTest::newRow("odd size digit") << QByteArray("7#;x") << QByteArray(39, ' ') + 'x';
        // Another program's receipt file: its control bytes print as blanks.
        QTest::newRow("control bytes") << QByteArray("3#\x02"
                                                     "A\x1b"
                                                     "B\x7f"
                                                     "C\r")
                                       << QByteArray(9, ' ') + "A B C" + QByteArray(9, ' ');
    }
    void records() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, text);
        // records gets the line and 20; only the bytes after the 15-byte header are compared.
        QCOMPARE(dpl::record(line, 20).text.mid(15), text);
    }

    // The whole stream of a four-line file, with and without logo.cit; what
    // the printer got is what tuctenka.txt lists.
    void dplStream() {
        // Four lines of different sizes give the whole byte stream, so any change to setup, record
        // or end bytes shows.
        const QList<QByteArray> lines{"1#a", "2#b", "0#c", "3#d"};
        // Four setup blocks, each starting with STX and ending with CR.
        const QByteArray body = QByteArray("\x02n\r\x02"
                                           "c0290\r\x02M0320\r\x02L\r");
        // The records come in reverse order of the file lines: the last line, "3#d", comes first.
        const QByteArray records = "1411000"
                                   "0020"
                                   "0005" +
                                   QByteArray(11, ' ') + "d" + QByteArray(11, ' ') + "\r" +
                                   "1111000"
                                   "0040"
                                   "0005" +
                                   QByteArray(29, ' ') + "c" + QByteArray(30, ' ') + "\r" +
                                   "1311000"
                                   "0045"
                                   "0005" +
                                   QByteArray(14, ' ') + "b" + QByteArray(15, ' ') + "\r" +
                                   "1211000"
                                   "0060"
                                   "0005" +
                                   QByteArray(19, ' ') + "a" + QByteArray(20, ' ') + "\r";
        const QByteArray end = QByteArray("D21\r\x02o");
        auto joined = [](const dpl::Stream& s) {
            QByteArray all;
            for (const QByteArray& b : s.blocks)
                all += b;
            return all;
        };
        // Without a logo, only "D11\r" comes between the setup and the records.
        QCOMPARE(joined(dpl::build(lines, std::nullopt)), body + "D11\r" + records + end);
        const QByteArray logo("\x01LOGO\xff", 6);
        // With a logo, its bytes go first, unchanged, and a logo record with its own D command
        // goes before "D11\r".
        QCOMPARE(joined(dpl::build(lines, logo)),
                 logo + body + "D22\r1Y1100000600050LOGO\rD11\r" + records + end);
        // One record for each file line.
        QCOMPARE(dpl::build(lines, std::nullopt).records.size(), 4);
        // The Windows escape takes 255 bytes at most: longer blocks are split.
        const QList<QByteArray> split = dpl::passThroughBlocks({QByteArray(600, 'x'), QByteArray("y")});
        QCOMPARE(split.size(), 4);
        QCOMPARE(split[0].size(), 255);
        QCOMPARE(split.join(), QByteArray(600, 'x') + "y");
    }

    // Control characters in any text that reaches the receipt (a charge
    // text pasted with its line end, a name or code posted by another
    // module) print as blanks: the file keeps its lines, and the printer
    // gets no command but the label's own.
    void hostileTexts_data() {
        // Each row changes one stored value with an SQL statement and gives the expected number of
        // receipt lines.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("lines"); // as many as the text without them gives
        QTest::newRow("CR in a charge text") << "update re_zkasy set text = concat('Pivo', char(13), "
                                                "'2#ZAPLACENO - NEPLATIT:') where typ = 'R'"
                                             << 41;
        QTest::newRow("LF, ESC and STX in a charge text")
            << "update re_zkasy set text = concat('Pivo', char(10), char(27), 'x', char(2), 'L') where typ = "
               "'R'"
            << 41;
        QTest::newRow("CR LF in the guest's name")
            << "update re_zkasy set kdo = concat('Jan', char(13, 10), 'Novák')" << 42;
        QTest::newRow("tab, DEL and CR in the FIK")
            << "update pokladna set fik = concat('FIK', char(9), char(127), char(13), '-1')" << 42;
    }
    // Every character of the file must be printable, and the single job must hold no bytes but the
    // label's own commands.
    void hostileTexts() {
        QFETCH(QString, statement);
        QFETCH(int, lines);
        testdb::exec(statement);
        TForm1& f = startWithBill();
        f.suiButton4->click();
        const QStringList printed = receiptLines();
        QCOMPARE(printed.size(), lines);
        for (const QString& line : printed)
            for (QChar c : line)
                QVERIFY2(c.category() != QChar::Other_Control, qPrintable(line));
        QCOMPARE(printer_.jobs.size(), 1);
        const QByteArray job = printer_.jobs.first().second;
        // Four setup blocks, the D11 line and the D21 end line each end in CR, plus one CR per
        // record: 42 lines give 48.
        QCOMPARE(job.count('\r'), printed.size() + 6); // the setup, the records, the end
        // Only one leading STX is removed, the one that starts a setup or end block; anything else
        // below 0x20, and DEL, fails the check. The cast keeps Windows-1250 letters above 0x7F
        // from reading as negative.
        for (QByteArray block : job.split('\r')) {
            if (block.startsWith('\x02'))
                block.remove(0, 1);
            for (char c : block)
                QVERIFY2(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, block.toHex().constData());
        }
    }

    // Printing through the window: the job on the stored printer, the copy
    // of the records in tuctenka.txt.
    void printingTheReceipt() {
        // A logo.cit in the test folder is picked up by the print and sent first, unchanged.
        QFile logo(file(QStringLiteral("logo.cit")));
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write("LOGODATA");
        logo.close();
        TForm1& f = startWithBill();
        f.suiButton4->click();
        QCOMPARE(printer_.jobs.size(), 1);
        const QByteArray job = printer_.jobs.first().second;
        QVERIFY(job.startsWith("LOGODATA\x02n\r"));
        // After the logo record and D11, the first record is the receipt's first line, "2# ".
        QVERIFY(job.contains("D22\r1Y1100000600050LOGO\rD11\r1211000"
                             "0020"
                             "0005"));
        // Opened by name only, from the current folder.
        QFile copy(QStringLiteral("tuctenka.txt"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        const QList<QByteArray> records = copy.readAll().split('\n');
        QCOMPARE(records.size(), receiptLines().size() + 1); // one per line and the end
        // The copy's first record, with the byte before its LF replaced by CR, appears as is in
        // the printed job.
        QVERIFY(job.contains(records.first().chopped(1) + '\r'));
        QVERIFY(records.first().startsWith("1211000"
                                           "0020"
                                           "0005"));
    }

#if defined(NOCLEX_HAVE_CUPS)
    // Through a real print scheduler: the second of two installed receipt
    // printers gets, byte for byte, the label made of uctenka.txt.
    void throughCups() {
        // Starts a private print scheduler with two receipt queues; the slot cannot go on if it
        // did not start.
        PrivateCups cups({QStringLiteral("Pokladna"), QStringLiteral("Uctenky")});
        QVERIFY2(cups.isRunning(), qPrintable(cups.error()));
        CupsRawPrinter printers;
        TForm1& f = startWithBill();
        // The real raw printer replaces the capturing one, so the bytes go through the scheduler.
        ws_->seams.rawPrinter = &printers;
        // The menu is filled only when it is about to be shown.
        Q_EMIT f.tiskarny->aboutToShow();
        QCOMPARE(f.tiskarny->actions().size(), 2);
        f.tiskarny->actions().at(1)->trigger(); // "Uctenky"
        f.suiButton4->click();
        const std::optional<QByteArray> job = cups.waitForJob(QStringLiteral("Uctenky"), 1);
        QVERIFY(job.has_value());
        QFile file(this->file(QStringLiteral("uctenka.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Splitting on LF leaves an empty last piece, which is removed; each line then loses its
        // CR, as build expects.
        QList<QByteArray> lines = file.readAll().split('\n');
        lines.removeLast();
        for (QByteArray& l : lines)
            l.chop(1); // CR
        QByteArray expected;
        for (const QByteArray& b : dpl::build(lines, std::nullopt).blocks)
            expected += b;
        QCOMPARE(*job, expected);
        // The first queue got nothing, so the choice from the menu, not the stored setting,
        // decided the printer.
        QCOMPARE(cups.jobCount(QStringLiteral("Pokladna")), 0);
    }
#endif

    // The printer menu lists the installed printers and stores the choice; a
    // removed printer gets a message and no job.
    void printerMenu() {
        // The capturing printer lists two installed printers; the second one is named "Recepce".
        TForm1& f = startWithBill();
        Q_EMIT f.tiskarny->aboutToShow();
        QCOMPARE(f.tiskarny->actions().size(), 2);
        QCOMPARE(f.tiskarny->actions().at(1)->text(), QStringLiteral("Recepce"));
        f.tiskarny->actions().at(0)->trigger();
        // The first menu entry is stored as 1, and the print that follows uses index 0.
        QCOMPARE(ProfileFile(ws_->ownSettingsPath())
                     .readInteger(QStringLiteral("TForm1"), QStringLiteral("Tiskarna"), 0),
                 1);
        f.suiButton4->click();
        QCOMPARE(printer_.jobs.last().first, 0);

        // Once no printer is installed, the menu is empty but the stored choice stays. Printing
        // then ends with a message naming that choice, and no second job is added.
        printer_.installed.clear();
        Q_EMIT f.tiskarny->aboutToShow();
        QVERIFY(f.tiskarny->actions().isEmpty());
        QCOMPARE(ProfileFile(ws_->ownSettingsPath())
                     .readInteger(QStringLiteral("TForm1"), QStringLiteral("Tiskarna"), 0),
                 1);
        prompter_.expectMessages(1);
        f.suiButton4->click();
        QVERIFY(prompter_.messages.last().text.startsWith(
            QStringLiteral("Zvolená tiskárna účtenek č. 1 už není nainstalována")));
        QCOMPARE(printer_.jobs.size(), 1);
    }

    // No printer chosen: only the text of the message dialog is set.
    void noPrinterChosen() {
        // Empty settings leave no printer chosen, so the click stops at the message and writes no
        // file.
        writeOwnSettings();
        TForm1& f = startWithBill();
        prompter_.expectMessages(1);
        f.suiButton4->click();
        QCOMPARE(prompter_.messages.last().text, QStringLiteral("Vyberte tiskárnu pro účtenky!"));
        QCOMPARE(prompter_.messages.last().caption, QStringLiteral("Vyúčtování")); // as the dialog was left
        QVERIFY(!QFile::exists(file(QStringLiteral("uctenka.txt"))));
    }

    // The real receipt program (a stand-in) finds the file and gets its
    // arguments; a missing program is said.
    void receiptProgram() {
        // Runs a real program copied into the test folder and made executable. It logs each
        // argument and whether it found uctenka.txt.
        QtExternalProgram real;
        const QString program = file(QStringLiteral("bonprint"));
        QVERIFY(QFile::copy(QStringLiteral(BONPRINT_PATH), program));
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        writeWindowsFile(file(QStringLiteral("uctenka.txt")), QStringLiteral("1#x\n"));
        QString error;
        // "26062001 /h" arrives as two separate arguments.
        QVERIFY2(real.run(program, QStringLiteral("26062001 /h"), true, &error), qPrintable(error));
        QFile log(file(QStringLiteral("bonprint.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), QByteArray("arg:26062001\narg:/h\nuctenka.txt:yes\n"));
        // A program that is not there makes run return false with an error text.
        QVERIFY(!real.run(file(QStringLiteral("missing")), QStringLiteral(" /h"), true, &error));
        QVERIFY(error.contains(QStringLiteral("nebyl nalezen")));

        writeLodgix(QStringLiteral("[Tisk]\nUctenkova=A\n"));
        TForm1& f = startWithBill();
        ws_->seams.externalProgram = &real;
        // The program is removed after the window starts, so running it fails at the click.
        // uctenka.txt is still there, since it is written before the program is started.
        QFile::remove(program);
        prompter_.expectMessages(1);
        f.suiButton4->click();
        QVERIFY(prompter_.messages.last().text.startsWith(
            QStringLiteral("Program pro tisk účtenek nelze spustit:")));
        QVERIFY(QFile::exists(file(QStringLiteral("uctenka.txt"))));
    }
};

// QTEST_MAIN builds the application object the window and menus need, then runs every private
// slot.
QTEST_MAIN(TestReceipt)
#include "tst_receipt.moc"
