// The bill printout through the main window: the report in Czech, English
// and German rendered to PDF and read back, the barcode, the permit pages,
// and the foreign payment in the journal and on the charges.
#include "app/OverviewModel.h"
#include "db/DbError.h"
#include "db/Printouts.h"
#include "printing/Barcode.h"
#include "printing/Printout.h"
#include "printing/Unit1.h"
#include "printing/Unit2.h"
#include "printing/Unita.h"
#include "printing/Unitn.h"
#include "tests/support/GuiTestBase.h"
#include "tests/support/PdfReportViewer.h"
#include "tests/support/PdfText.h"
#include "widgets/DateEdit.h"

#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

// Drives the bill printouts end to end through the main window TForm1: each test seeds one bill,
// opens it, answers the currency dialog in advance with payIn, prints, and checks the PDF text,
// the images and the database rows.
class TestPrinting : public QObject, public GuiTestBase {
    Q_OBJECT
    PdfReportViewer viewer_;
    // Currency dialog and the three report forms, made fresh by startAndOpenBill and handed to
    // TForm1; cleanup releases them so no test sees the forms of the one before.
    std::unique_ptr<TForm2> currency_;
    std::unique_ptr<TQRLabelsForm> czech_;
    std::unique_ptr<TQRLabelsForma> english_;
    std::unique_ptr<TQRLabelsFormn> german_;

    // Starts the window, routes every report to the PDF viewer, wires in new forms, then opens the
    // bill whose cislouctu equals number. If no row of msvyuc matches, nothing is opened and only
    // the dates are set. The dates 1.3.2026 to 4.3.2026 give the "3 nocí" and the permit range
    // asserted below.
    TForm1& startAndOpenBill(const QString& number = QStringLiteral("26062001")) {
        TForm1& f = start();
        ws_->seams.reportViewer = &viewer_;
        currency_ = std::make_unique<TForm2>(*ws_);
        czech_ = std::make_unique<TQRLabelsForm>();
        english_ = std::make_unique<TQRLabelsForma>();
        german_ = std::make_unique<TQRLabelsFormn>();
        FormRefs refs;
        refs.Form2 = currency_.get();
        refs.QRLabelsForm = czech_.get();
        refs.QRLabelsForma = english_.get();
        refs.QRLabelsFormn = german_.get();
        f.setForms(refs);
        // find returns a negative row when the number is absent, so the double-click that loads
        // the bill is skipped.
        const int row = f.msvyuc->find(QStringLiteral("cislouctu"), number);
        if (row >= 0) {
            f.ExrxDBGrid1->setCurrentIndex(f.msvyuc->index(row, 0));
            f.suitempExrxDBGrid1DblClick();
        }
        f.DateEdit1->setDate(QDate(2026, 3, 1));
        f.DateEdit2->setDate(QDate(2026, 3, 4));
        return f;
    }
    // The currency dialog answered: a currency (4: none) and its amount.
    void payIn(int index, const QString& amount = {}) {
        // Queued, not run here: the next modal dialog gets this action. The cast assumes that
        // dialog is the currency dialog TForm2. Indices 0 to 3 pick the matching amount edit (0 is
        // written to dolar and 3 to euro, as the journal checks below show). Index 4 fills nothing
        // and only confirms.
        modal_.actions.enqueue([index, amount](QDialog& d) {
            auto& dialog = static_cast<TForm2&>(d);
            dialog.setCurrencyIndex(index);
            QLineEdit* edits[] = {dialog.MaskEdit6, dialog.MaskEdit7, dialog.MaskEdit8, dialog.MaskEdit9};
            if (index < 4)
                edits[index]->setText(amount);
            dialog.suiButton2->click();
        });
    }
    // Counts the form feeds in the extracted text; the tests rely on one per page, so a one-page
    // PDF gives 1.
    static int pages(const QString& path) { return int(pdfText(path).count(u'\f')); }
    // First column of the first row of the query, as text, for compact equality checks on concat
    // and group_concat results.
    QString one(const QString& sql) { return testdb::scalar(sql).toString(); }

private Q_SLOTS:
    void initTestCase() { enterProgramFolder(); }
    // Runs before every test: a fresh workstation, an empty viewer writing into this test's
    // folder, a reset database, then the seeded bill and the hotel header.
    void init() {
        freshWorkstation();
        // Replacing the viewer drops the file list of the test before, so files.first() is always
        // this test's first printout.
        viewer_ = PdfReportViewer();
        viewer_.folder = dir_.path();
        testdb::resetHotel();
        // Four charges of bill 26062001 for room 101, one per type U, R, P, M, each with advance
        // 500. Totals: 2400 + 305 + 45 + 250 = 3000, less the advance gives the 2500 expected on
        // the Czech bill and in sumaUctu. The regz list gives two extra plates for permits; carkod
        // 12345 feeds the barcode.
        testdb::exec(QStringLiteral(
            "insert into re_zkasy (pokoj, typ, text, celkem, celkem_5, dan_5, celkem_23, dan_23, celkem_0, "
            "cislouctu, "
            "cisloz, datumuctu, modul, zaloha, kdo, regz, carkod, datum, odda, doda, zapokoj) values "
            "('101', 'R', 'Večeře', 305, 0, 0, 305, 52.93, 0, '26062001', 7, '2026-03-03', 'HOTEL', 500, "
            "'Jan Novák', "
            "'1A2 3456,2B3 4567,3C4 5678', '12345', '2026-03-02 19:30:00', '2026-03-01', '2026-03-04', 800),"
            "('101', 'U', 'Ubytování 3 noci', 2400, 2400, 114.29, 0, 0, 0, '26062001', 7, '2026-03-03', "
            "'HOTEL', 500, "
            "'Jan Novák', '1A2 3456,2B3 4567,3C4 5678', '12345', '2026-03-01', '2026-03-01', '2026-03-04', "
            "800),"
            "('101', 'P', 'Pohlednice', 45, 0, 0, 45, 7.81, 0, '26062001', 7, '2026-03-03', 'HOTEL', 500, "
            "'Jan Novák', "
            "'1A2 3456,2B3 4567,3C4 5678', '12345', '2026-03-02', '2026-03-01', '2026-03-04', 800),"
            "('101', 'M', 'Místní poplatek', 250, 0, 0, 0, 0, 250, '26062001', 7, '2026-03-03', 'HOTEL', "
            "500, "
            "'Jan Novák', '1A2 3456,2B3 4567,3C4 5678', '12345', '2026-03-01', '2026-03-01', '2026-03-04', "
            "800)"));
        // The journal row for the bill, keyed by the bill number in cidok; kc and castka start at
        // 2500, and the currency columns are what the payment tests change.
        testdb::exec(QStringLiteral("insert into pokladna (typ, cidok, poradovec, pokdoklad, kc, castka) "
                                    "values ('UB', 26062001, 26062001, 'P26062001', 2500, 2500)"));
        writeOwnSettings();
        // Header lines and the two registration numbers that the Czech bill prints as "Hotel Na
        // Vyhlídce" and "IČO: 26435451 DIČ: CZ26435451".
        writeLodgix(QStringLiteral("[TForm3.suiMemo3_Lines]\nItem0=Hotel Na Vyhlídce\nItem1=Horní 15\n"
                                   "Item2=588 56 Telč\nItem3=tel. 567 213 444\nItem4=recepce@example.cz\n"
                                   "[TForm3]\nsuiEdit7_Text=26435451\nsuiEdit8_Text=CZ26435451\n"));
    }
    void cleanup() {
        finishTest();
        currency_.reset();
        czech_.reset();
        english_.reset();
        german_.reset();
    }

    // Each carkod with the digits prev_ckt must return; "?" marks inputs for which it returns no
    // value: more than ten characters, a minus sign, or a value above 2147483647.
    void barcodeDigits_data() {
        QTest::addColumn<QString>("carkod");
        QTest::addColumn<QString>("digits");
        QTest::newRow("0") << "0"
                           << "10995116277750";
        QTest::newRow("1") << "1"
                           << "10995116277743";
        QTest::newRow("12345") << "12345"
                               << "10995116154303";
        QTest::newRow("highest") << "2147483647"
                                 << "10973641441280";
        QTest::newRow("longer than ten") << "12345678901"
                                         << "?";
        QTest::newRow("negative") << "-5"
                                  << "?";
        QTest::newRow("beyond 32 bits") << "2147483648"
                                        << "?";
    }
    void barcodeDigits() {
        QFETCH(QString, carkod);
        QFETCH(QString, digits);
        // value_or turns an empty optional into "?", so valid and refused inputs share one
        // comparison.
        QCOMPARE(barcode::prev_ckt(carkod).value_or(QStringLiteral("?")), digits);
    }

    // The Czech bill: groups in print order, totals, the VAT recapitulation,
    // the advance, the journal's receipt line, the currency note; the euro
    // payment in the journal and on the charges.
    void czechBill() {
        // Euro (index 3) with 100 is paid, so the bill shows "( 100 EUR)" and the journal moves
        // the amount from kc to euro.
        TForm1& f = startAndOpenBill();
        payIn(3, QStringLiteral("100"));
        prompter_.expectMessages(1, 2); // no permits
        f.esky1Click();
        QCOMPARE(viewer_.files.size(), 1);
        const QString text = pdfText(viewer_.files.first());
        const QStringList order{QStringLiteral("Ubytování"), QStringLiteral("Poplatky"),
                                QStringLiteral("Restaurace"), QStringLiteral("Recepce")};
        // Each group header must be found strictly after the previous one, on a line of its own.
        // The order U, M, R, P matches the idxpor letters A, B, D, E checked below.
        qsizetype at = 0;
        for (const QString& group : order) {
            const qsizetype next = text.indexOf(
                QRegularExpression(QStringLiteral("\\n\\s*") + group + QStringLiteral("\\s*\\n")), at);
            QVERIFY2(next > at, qPrintable(group + u'\n' + text));
            at = next;
        }
        // VAT recapitulation figures come from the seed: 2400 − 114.29 = 2285.71 at the first
        // rate; (305 + 45) − (52.93 + 7.81) = 289.26 with 60.74 tax at the second; 250 untaxed.
        for (const QString& expected :
             {QStringLiteral("Hotel Na Vyhlídce"),
              QStringLiteral("IČO: 26435451 DIČ: CZ26435451"),
              QStringLiteral("Vyúčtování služeb 101"),
              QStringLiteral("Daňový doklad č: 26062001"),
              QStringLiteral("1.3.2026 - 4.3.2026, 3 nocí"),
              QStringLiteral("Jan Novák"),
              QStringLiteral("Ubytování celkem"),
              QStringLiteral("2400.00 Kč"),
              QStringLiteral("305.00 Kč"),
              QStringLiteral("( - záloha: 500 Kč )"),
              QStringLiteral("2500.00 Kč"),
              QStringLiteral("( 100 EUR)"),
              QStringLiteral("Rekapitulace DPH"),
              QStringLiteral("2285.71 Kč"),
              QStringLiteral("114.29 Kč"),
              QStringLiteral("289.26 Kč"),
              QStringLiteral("60.74 Kč"),
              QStringLiteral("250.00 Kč"),
              QStringLiteral("Přijato pokladnou č.: P26062001"),
              QStringLiteral("02.03.2026 19:30:00"),
              QStringLiteral("Děkujeme za Vaši návštěvu a přejeme příjemnou cestu domů.")})
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
        // After a euro payment the journal holds euro 100 and kc 0, while castka keeps the bill
        // total of 2500.
        QCOMPARE(one(QStringLiteral("select concat(euro, '|', kc, '|', castka) from pokladna")),
                 QStringLiteral("100|0|2500"));
        QCOMPARE(one(QStringLiteral("select group_concat(distinct euro) from re_zkasy")),
                 QStringLiteral("100"));
        // Ordering the work table by typ gives M, P, R, U, so idxpor B,E,D,A means U→A, M→B, R→D,
        // P→E: the print order checked above.
        QCOMPARE(one(QStringLiteral("select group_concat(idxpor order by typ) from ") + ws_->bill.pracTab),
                 QStringLiteral("B,E,D,A"));
        // 3000 in charges less the 500 advance.
        QCOMPARE(ws_->bill.sumaUctu, 2500.0);

        // Printed again without conversion: the payment is gone.
        payIn(4);
        // Printing again with index 4 must undo the earlier payment: euro back to 0 on the journal
        // and the charges, kc back to 2500, no currency note.
        prompter_.expectMessages(1, 2);
        f.esky1Click();
        QCOMPARE(one(QStringLiteral("select concat(euro, '|', kc) from pokladna")), QStringLiteral("0|2500"));
        QCOMPARE(one(QStringLiteral("select group_concat(distinct euro) from re_zkasy")),
                 QStringLiteral("0"));
        QVERIFY(!pdfText(viewer_.files.last()).contains(QStringLiteral("EUR)")));
    }

    // The barcode on the page decodes to carkod's digits.
    void barcodeOnThePage() {
        // Renders the first page at 300 dpi and reads the barcode back with zbarimg; both tools
        // must be on PATH. 10995116154303 is the digit string the "12345" row of barcodeDigits
        // expects, so print and encoder agree.
        TForm1& f = startAndOpenBill();
        payIn(4);
        prompter_.expectMessages(1, 2);
        f.esky1Click();
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                      QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                      viewer_.files.first(), file(QStringLiteral("page"))});
        // pdftoppm with -f 1 -l 1 writes page-1.png from the prefix "page".
        QVERIFY(render.waitForFinished(30000));
        QProcess scan;
        scan.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), file(QStringLiteral("page-1.png"))});
        QVERIFY(scan.waitForFinished(30000));
        const QString decoded = QString::fromUtf8(scan.readAllStandardOutput());
        QVERIFY2(decoded.contains(QStringLiteral("10995116154303")), qPrintable(decoded));
        QVERIFY(pdfText(viewer_.files.first()).contains(QStringLiteral("12345")));
    }

    // Permit pages for the second and third plate.
    void permitPages_data() {
        // plates lists the permits expected after the bill, from the second plate on. A trailing
        // comma adds no empty plate, so no permit and no question.
        QTest::addColumn<QString>("regz");
        QTest::addColumn<QStringList>("plates");
        QTest::newRow("three plates") << "1A2 3456,2B3 4567,3C4 5678" << QStringList{"2B3 4567", "3C4 5678"};
        QTest::newRow("two plates") << "1A2 3456,2B3 4567" << QStringList{"2B3 4567"};
        QTest::newRow("one plate and a comma") << "1A2 3456," << QStringList{};
    }
    void permitPages() {
        QFETCH(QString, regz);
        QFETCH(QStringList, plates);
        // Changed before the bill is opened so the loaded charges carry the new plates.
        testdb::exec(QStringLiteral("update re_zkasy set regz = '%1'").arg(regz));
        TForm1& f = startAndOpenBill();
        payIn(4);
        // The question comes only when there are further plates; without it no message is
        // expected.
        if (!plates.isEmpty())
            prompter_.expectMessages(1, 1); // "ano"
        f.esky1Click();
        // One bill file followed by one file per permit, in plate order, which the loop indexes as
        // i + 1.
        QCOMPARE(viewer_.files.size(), 1 + plates.size());
        if (!plates.isEmpty())
            QCOMPARE(prompter_.messages.last().text,
                     QStringLiteral("Pokračovat tiskem povolení ke vjezdu pro další značky?"));
        for (int i = 0; i < plates.size(); ++i) {
            const QString permit = pdfText(viewer_.files[i + 1]);
            QCOMPARE(pages(viewer_.files[i + 1]), 1);
            for (const QString& expected :
                 {plates[i], QStringLiteral("Povolení ke vjezdu ve dnech:"),
                  QStringLiteral("1.3.2026 - 4.3.2026"), QStringLiteral("Povolení ke vjezdu")})
                QVERIFY2(permit.contains(expected), qPrintable(expected + u'\n' + permit));
            // A permit carries none of the bill's body.
            QVERIFY(!permit.contains(QStringLiteral("Ubytování celkem")));
        }
    }

    // A bill without a number: said so, printed as preliminary with the
    // watermark and without the recapitulation; nothing written.
    void preliminaryBill() {
        // Only the U charge keeps the number; the others lose it, which is what the bill tested
        // here lacks.
        testdb::exec(QStringLiteral("update re_zkasy set cislouctu = '' where typ <> 'U'"));
        TForm1& f = startAndOpenBill();
        // Opens the first row of the second grid, where the charges without a bill number are
        // picked.
        f.ExrxDBGrid2->setCurrentIndex(f.msnevyuc->index(0, 0));
        f.suitempExrxDBGrid2DblClick();
        // A euro amount is given, yet the journal must stay at 0 because a preliminary bill writes
        // nothing.
        payIn(3, QStringLiteral("50"));
        prompter_.expectMessages(2, 2); // the missing number, no permits
        f.esky1Click();
        QCOMPARE(prompter_.messages.first().text, QStringLiteral("Není číslo vyučtování! Pouze předběžný!"));
        const QString text = pdfText(viewer_.files.first());
        QVERIFY(text.contains(QStringLiteral("předběžné vyúčtování")));
        QVERIFY(!text.contains(QStringLiteral("Rekapitulace DPH")));
        QCOMPARE(one(QStringLiteral("select euro from pokladna")), QStringLiteral("0"));
        // The hollow "VZOR" shows in silver behind the title: the page with
        // it against the same page without it differs there, in silver.
        const QList<report::Row> rows = printouts::reportRows(ws_->mshotel, ws_->bill.pracTab);
        const auto pageImage = [&](const QString& name) {
            czech_->bill.renderPdf(file(name + QStringLiteral(".pdf")), rows);
            QProcess render;
            render.start(QStringLiteral("pdftoppm"),
                         {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                          QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                          QStringLiteral("1"), file(name + QStringLiteral(".pdf")), file(name)});
            render.waitForFinished(30000);
            return QImage(file(name + QStringLiteral("-1.png")));
        };
        const QImage with = pageImage(QStringLiteral("with"));
        // Switched off after the first image, so "with" keeps the watermark.
        czech_->bill.setWatermark(false);
        const QImage without = pageImage(QStringLiteral("without"));
        QCOMPARE(with.size(), without.size());
        int silver = 0, other = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) == without.pixel(x, y))
                    continue;
                const QColor c = with.pixelColor(x, y);
                (std::abs(c.red() - 192) < 40 && c.red() == c.green() && c.green() == c.blue() ? silver
                                                                                               : other)++;
            }
        // At least 1001 changed pixels must be silver and outnumber all others, so the difference
        // is the watermark and not a shifted layout.
        QVERIFY2(silver > 1000 && silver > other, qPrintable(QStringLiteral("%1 %2").arg(silver).arg(other)));
    }

    // A camp-site bill: no group headers or footers, no dates, no room.
    void campSiteBill() {
        // Every charge becomes a camp-site charge before the bill is loaded.
        testdb::exec(QStringLiteral("update re_zkasy set modul = 'KEMP'"));
        TForm1& f = startAndOpenBill();
        payIn(4);
        prompter_.expectMessages(1, 2);
        f.esky1Click();
        const QString text = pdfText(viewer_.files.first());
        QVERIFY(text.contains(QStringLiteral("Vyúčtování služeb")));
        QVERIFY(!text.contains(QStringLiteral("Vyúčtování služeb 101")));
        QVERIFY(!text.contains(QStringLiteral("Ubytování celkem")));
        // The dinner is printed (line below) but its date and time are not.
        QVERIFY(!text.contains(QStringLiteral("02.03.2026")));
        QVERIFY(text.contains(QStringLiteral("Večeře")));
    }

    // English and German: their texts, totals without the advance, no
    // recapitulation; the payment is written by the bill number.
    void foreignLanguages_data() {
        // Texts each language must show; totals there are the full 3000 with the advance stated
        // separately.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English") << "en"
                                 << QStringList{"Clearance of room 101",
                                                "26062001",
                                                "Total bill",
                                                "3000.00 Kč",
                                                "( - advance: 500 Kč )",
                                                "1.3.2026 - 4.3.2026, 3 n.",
                                                "Accommodation total",
                                                "Thank you for your visit and wish you nice way home."};
        QTest::newRow("German") << "de" << QStringList{"Rechnung 101",     "SUMME",
                                                       "3000.00 Kč",       "( - Vorschuss: 500 Kč )",
                                                       "Unterkunft Summe", "Stempel, Unterschrift"};
    }
    void foreignLanguages() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        TForm1& f = startAndOpenBill();
        // Index 0 with 120: the journal check reads it back from dolar with kc at 0.
        payIn(0, QStringLiteral("120"));
        prompter_.expectMessages(1, 2);
        // The menu item picks the report form: English or German.
        language == QStringLiteral("en") ? f.Anglicky1Click() : f.Nmecky1Click();
        const QString text = pdfText(viewer_.files.first());
        for (const QString& expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
        QVERIFY(!text.contains(QStringLiteral("Rekapitulace DPH")));
        QVERIFY(!text.contains(QStringLiteral("Daňový doklad")));
        QCOMPARE(one(QStringLiteral("select concat(dolar, '|', kc) from pokladna")), QStringLiteral("120|0"));
    }

    // Sixty charges: the Czech title on the first page only, the English
    // header on every page, the footer on every page.
    void multiPageBill() {
        // Adds 60 charges of 10 each from the sequence table seq_1_to_60, enough to run past one
        // page.
        testdb::exec(QStringLiteral(
            "insert into re_zkasy (pokoj, typ, text, celkem, cislouctu, cisloz, datumuctu, "
            "modul, kdo, datum) select '101', 'R', concat('Položka ', seq), 10, '26062001', 7, "
            "'2026-03-03', 'HOTEL', 'Jan Novák', '2026-03-02' from seq_1_to_60"));
        TForm1& f = startAndOpenBill();
        payIn(4);
        prompter_.expectMessages(1, 2);
        f.esky1Click();
        // A second print of the same bill in English; files[0] and files[1] follow the print
        // order.
        payIn(4);
        prompter_.expectMessages(1, 2);
        f.Anglicky1Click();
        const QString czech = viewer_.files[0];
        const QString english = viewer_.files[1];
        QVERIFY(pages(czech) >= 2);
        for (int p = 1; p <= pages(czech); ++p) {
            // The Czech title must appear on page 1 and on no later page.
            QCOMPARE(pdfText(czech, p).contains(QStringLiteral("Vyúčtování služeb 101")), p == 1);
            QVERIFY(pdfText(czech, p).contains(QStringLiteral("Vyúčtování vystavil program Noclex.")));
        }
        for (int p = 1; p <= pages(english); ++p)
            QVERIFY2(pdfText(english, p).contains(QStringLiteral("Clearance of room 101")),
                     qPrintable(QString::number(p)));
        // The grand total belongs after the last charge, so it is looked for on the last page.
        QVERIFY(pdfText(czech, pages(czech)).contains(QStringLiteral("CELKEM ÚČET")));
    }

    // A currency chosen with the amount left at nothing is no payment: the
    // bill's crowns stay in the journal, no currency note.
    void currencyWithoutAmount() {
        TForm1& f = startAndOpenBill();
        // A currency with amount "0.00" counts as no payment: the journal keeps kc 2500 and no
        // euro is written anywhere.
        payIn(3, QStringLiteral("0.00"));
        prompter_.expectMessages(1, 2); // no permits
        f.esky1Click();
        QCOMPARE(one(QStringLiteral("select concat(euro, '|', kc, '|', castka) from pokladna")),
                 QStringLiteral("0|2500|2500"));
        QCOMPARE(one(QStringLiteral("select group_concat(distinct euro) from re_zkasy")),
                 QStringLiteral("0"));
        QVERIFY(!pdfText(viewer_.files.last()).contains(QStringLiteral("EUR)")));
    }

    // A printer set up with margins of its own (as its page setup may leave
    // it) prints on the whole sheet: the layout stands where it does in a PDF.
    void printerPrintsOnTheWholeSheet() {
        // Wraps the real PDF viewer: before the report paints, it forces page margins and fullPage
        // off as a printer's setup might, then records fullPage after painting. The test passes
        // only if the printing code switches full-page printing back on itself.
        struct MarginViewer : PdfReportViewer {
            bool fullPage = false;
            void preview(const QString& title, const std::function<void(QPrinter&)>& paint) override {
                PdfReportViewer::preview(title, [&](QPrinter& printer) {
                    printer.setFullPage(false);
                    printer.setPageMargins(QMarginsF(12, 15, 12, 15), QPageLayout::Millimeter);
                    paint(printer);
                    fullPage = printer.fullPage();
                });
            }
        } margins;
        margins.folder = dir_.path();
        TForm1& f = startAndOpenBill();
        // Swapped in after startAndOpenBill, which would otherwise point the seam back at viewer_.
        ws_->seams.reportViewer = &margins;
        payIn(4);
        prompter_.expectMessages(1, 2);
        f.esky1Click();
        QVERIFY(margins.fullPage);
        // The same bill through the plain viewer gives the reference layout.
        ws_->seams.reportViewer = &viewer_;
        payIn(4);
        prompter_.expectMessages(1, 2);
        f.esky1Click();
        // Extracts word boxes with pdftotext -bbox and returns the markup from the "<word" tag
        // before ">Vyhlídce<" up to it, that is the coordinates of that header word.
        const auto where = [](const QString& pdf) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
            p.waitForFinished(30000);
            const QString html = QString::fromUtf8(p.readAllStandardOutput());
            const qsizetype at = html.indexOf(QStringLiteral(">Vyhlídce<"));
            return html.mid(html.lastIndexOf(QStringLiteral("<word"), at),
                            at - html.lastIndexOf(QStringLiteral("<word"), at));
        };
        // Keeps the comparison below meaningful: two empty results would compare equal.
        QVERIFY(!where(viewer_.files.last()).isEmpty());
        QCOMPARE(where(margins.files.last()), where(viewer_.files.last()));
    }

    // What cannot be used is said, and the bill is still printed or nothing
    // is written.
    void badInputs() {
        // A barcode value that is no integer: the bill must still print, only without a barcode.
        testdb::exec(QStringLiteral("update re_zkasy set carkod = 'A-17'"));
        TForm1& f = startAndOpenBill();
        // Calls the preparation step directly with euro and "sto" to reach the amount check
        // without a dialog.
        const printing::Pass pass = printing::passOverCharges(*ws_);
        try {
            // Must throw InputError before anything is written, so the journal check after the
            // catch still sees 0|2500.
            printing::prepareBill(*ws_, czech_->bill, pass, {3, QStringLiteral("sto")}, {}, {});
            QFAIL("an amount that is no number was taken");
        } catch (const InputError& e) {
            QCOMPARE(e.text(),
                     QStringLiteral("Částka v cizí měně \"sto\" není číslo; platba nebyla zapsána."));
        }
        QCOMPARE(one(QStringLiteral("select concat(euro, '|', kc) from pokladna")), QStringLiteral("0|2500"));
        prompter_.expectMessages(1, 2);
        payIn(4);
        // Printing through the button despite the bad barcode: one file, and the reason on the
        // status bar.
        f.LMDButton1->click();
        QCOMPARE(viewer_.files.size(), 1);
        QVERIFY(f.statusBar()->currentMessage().startsWith(
            QStringLiteral("Čárový kód \"A-17\" není celé číslo")));
        // A negative one has no barcode either, and says so.
        testdb::exec(QStringLiteral("update re_zkasy set carkod = '-5'"));
        // Reopens the bill so the new carkod is read before printing again.
        f.suitempExrxDBGrid1DblClick();
        prompter_.expectMessages(1, 2);
        payIn(4);
        f.LMDButton1->click();
        QVERIFY2(f.statusBar()->currentMessage().startsWith(QStringLiteral("Čárový kód \"-5\"")),
                 qPrintable(f.statusBar()->currentMessage()));
    }
};

// QTEST_MAIN builds the application object the windows and dialogs need.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
