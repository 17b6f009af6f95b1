// The list of bills of a period: the dialog, the query by period and
// payment, the report rendered to PDF and read back.
#include "app/OverviewModel.h"
#include "platform/ModalRunner.h"
#include "platform/QtPrompter.h"
#include "platform/ReportViewer.h"
#include "printing/seznam.h"
#include "printing/tiskkh.h"
#include "tests/support/GuiTestBase.h"
#include "tests/support/PdfReportViewer.h"
#include "tests/support/PdfText.h"
#include "widgets/DateEdit.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

class TestList : public QObject, public GuiTestBase {
    Q_OBJECT
    PdfReportViewer viewer_;
    std::unique_ptr<TForm4> dialog_;
    std::unique_ptr<Tquickreport4> list_;

    TForm1& startList() {
        TForm1& f = start();
        ws_->seams.reportViewer = &viewer_;
        giveListForms(f);
        return f;
    }
    // The period dialog and the list's report, as the program makes them.
    void giveListForms(TForm1& f) {
        dialog_ = std::make_unique<TForm4>(*ws_);
        list_ = std::make_unique<Tquickreport4>();
        FormRefs refs;
        refs.Form4 = dialog_.get();
        refs.quickreport4 = list_.get();
        f.setForms(refs);
    }
    // The dialog answered with a period and a choice.
    void choose(const QString& from, const QString& to, int choice = 0) {
        modal_.actions.enqueue([from, to, choice](QDialog& d) {
            auto& dialog = static_cast<TForm4&>(d);
            dialog.DateEdit1->setText(from);
            dialog.DateEdit2->setText(to);
            dialog.setChoice(choice);
            dialog.suiButton1->click();
        });
    }

private Q_SLOTS:
    void initTestCase() { enterProgramFolder(); }
    void init() {
        freshWorkstation();
        viewer_ = PdfReportViewer();
        viewer_.folder = dir_.path();
        testdb::resetHotel();
        testdb::exec(QStringLiteral(
            "insert into re_zkasy (pokoj, text, celkem, celkem_0, celkem_23, dan_23, celkem_5, dan_5, "
            "cislouctu, "
            "cisloz, datumuctu, kdo, karta, euro) values "
            "('101', 'a', 1000, 0, 0, 0, 1000, 47.62, '26062001', 1, '2026-03-03', 'Jan Novák', 'N', 40),"
            "('101', 'b', 121, 0, 121, 21, 0, 0, '26062001', 1, '2026-03-03', 'Jan Novák', 'N', 40),"
            "('101', 'c', 0.5, 0.5, 0, 0, 0, 0, '26062001', 1, '2026-03-03', 'Jan Novák', 'N', 40),"
            "('102', 'd', 200, 200, 0, 0, 0, 0, '26062002', 2, '2026-03-03', 'Eva Malá', 'A', 0),"
            "('103', 'e', 300, 300, 0, 0, 0, 0, '26063001', 3, '2026-03-04', 'Petr Bílý', null, 0),"
            "('104', 'f', 999, 999, 0, 0, 0, 0, '', 4, null, 'otevřený', null, 0)"));
        writeOwnSettings();
    }
    void cleanup() {
        finishTest();
        dialog_.reset();
        list_.reset();
    }

    // Three charges of one bill are three lines; the six-digit document
    // number, the euro note, the day's and the period's sums.
    void listOfAPeriod() {
        TForm1& f = startList();
        choose(QStringLiteral("03.03.2026"), QStringLiteral("04.03.2026"));
        f.suiButton3->click();
        QCOMPARE(viewer_.files.size(), 1);
        const QString text = pdfText(viewer_.files.first());
        for (const QString& expected :
             {QStringLiteral("Seznam vydaných vyúčtování"), QStringLiteral("Od data: 03.03.2026"),
              QStringLiteral("Do data: 04.03.2026"), QStringLiteral("Dokl."), QStringLiteral("Snížená s."),
              QStringLiteral("(40 €)"), QStringLiteral("1000.00"), QStringLiteral(".50"),
              QStringLiteral("1321.5"), QStringLiteral("1621.5"), QStringLiteral("Petr Bílý"),
              QStringLiteral("952.38")})
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
        QCOMPARE(text.count(QStringLiteral("062001")), 3);
        QVERIFY(!text.contains(QStringLiteral("26062001")));
        QVERIFY(!text.contains(QStringLiteral("otevřený")));
    }

    // Cash, card, all: a charge without a payment type only under all.
    void paymentChoices_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("guests");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("all") << 0 << QStringList{"Jan Novák", "Eva Malá", "Petr Bílý"} << QStringList{};
        QTest::newRow("cash") << 1 << QStringList{"Jan Novák"} << QStringList{"Eva Malá", "Petr Bílý"};
        QTest::newRow("card") << 2 << QStringList{"Eva Malá"} << QStringList{"Jan Novák", "Petr Bílý"};
    }
    void paymentChoices() {
        QFETCH(int, choice);
        QFETCH(QStringList, guests);
        QFETCH(QStringList, absent);
        TForm1& f = startList();
        choose(QStringLiteral("01.03.2026"), QStringLiteral("31.03.2026"), choice);
        f.suiButton3->click();
        const QString text = pdfText(viewer_.files.first());
        for (const QString& g : guests)
            QVERIFY2(text.contains(g), qPrintable(g));
        for (const QString& g : absent)
            QVERIFY2(!text.contains(g), qPrintable(g));
    }

    // No bills in the period, or the dates the wrong way round: the header
    // and the summary only.
    void emptyLists_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("no bills") << "01.01.2026"
                                  << "31.01.2026";
        QTest::newRow("from after to") << "04.03.2026"
                                       << "03.03.2026";
    }
    void emptyLists() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        TForm1& f = startList();
        choose(from, to);
        f.suiButton3->click();
        const QString text = pdfText(viewer_.files.first());
        QVERIFY(text.contains(QStringLiteral("Seznam vydaných vyúčtování")));
        // The summary's line: its caption with the sums (the column title
        // "Celkem" stands among other titles, without amounts).
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*Celkem\\s[^\\n]*\\.00"))),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Novák")));
    }

    // With the program's real boxes and dialogs: after the list's period
    // dialog and its preview have closed, "Do faktury" still shows its
    // question in front of the main window, and the answer counts.
    void invoiceQuestionAfterTheList() {
        QtPrompter prompter;
        QtModalRunner modal;
        QtReportViewer viewer;
        form_.reset();
        ws_ = std::make_unique<Workstation>(dir_.path(), QStringLiteral("trask"),
                                            Seams{prompter, modal, system_, clock_, nullptr, &viewer});
        ws_->settings.database = testdb::databaseName();
        testdb::exec(QStringLiteral("update re_zkasy set ico = '12345678' where cislouctu = '26062002'"));
        writeWindowsFile(file(QStringLiteral("0.rad")), QStringLiteral("Faktury\n2026\n\nFV\n14\n"));
        TForm1& f = start();
        giveListForms(f);
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        // The clerk at the desk: whatever modal window is up is dealt with.
        QStringList seen;
        bool questionOverMain = false;
        int boxWaits = 0;
        QTimer clerk;
        clerk.setInterval(50);
        QObject::connect(&clerk, &QTimer::timeout, [&] {
            QWidget* modalWindow = QApplication::activeModalWidget();
            if (!modalWindow || !modalWindow->isVisible())
                return;
            if (modalWindow == dialog_.get()) {
                dialog_->DateEdit1->setText(QStringLiteral("03.03.2026"));
                dialog_->DateEdit2->setText(QStringLiteral("04.03.2026"));
                seen << QStringLiteral("period");
                dialog_->suiButton1->click();
            } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modalWindow)) {
                seen << QStringLiteral("preview");
                preview->reject();
            } else if (auto* box = qobject_cast<QMessageBox*>(modalWindow)) {
                // The box becomes the active window a moment after it shows
                // (later on a busy machine): the clerk reads it once it is.
                if (QApplication::activeWindow() != box && ++boxWaits < 40)
                    return;
                seen << box->text().section(u'\n', 0, 0);
                questionOverMain = box->parentWidget() == &f && QApplication::activeWindow() == box;
                QAbstractButton* answer = box->buttons().constFirst();
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("Zpět"))
                        answer = b;
                answer->click();
            }
        });
        clerk.start();
        f.suiButton3->click();
        QCOMPARE(seen, (QStringList{QStringLiteral("period"), QStringLiteral("preview")}));

        const int row = f.msvyuc->find(QStringLiteral("cislouctu"), QStringLiteral("26062002"));
        QVERIFY(row >= 0);
        f.ExrxDBGrid1->selectRow(row);
        f.ExrxDBGrid1CellClick();
        QVERIFY(f.suiButton1->isVisible());
        f.suiButton1->click();
        clerk.stop();
        QCOMPARE(seen.size(), 3);
        QVERIFY2(seen.last().contains(QStringLiteral("faktur")), qPrintable(seen.last()));
        QVERIFY(questionOverMain);
        QCOMPARE(testdb::scalar(QStringLiteral("select count(*) from re_zkasy where poradovec <> 0")).toInt(),
                 0);
        finishTest(); // before the real seams go
    }

    // The dates are kept across runs; without them the clerk is asked.
    void datesKeptAndRequired() {
        TForm1& f = startList();
        choose(QStringLiteral("01.03.2026"), QStringLiteral("31.03.2026"));
        f.suiButton3->click();
        TForm4 again(*ws_);
        again.show();
        QCOMPARE(again.DateEdit1->text(), QStringLiteral("01.03.2026"));
        QCOMPARE(again.DateEdit2->text(), QStringLiteral("31.03.2026"));
        again.reject();
        choose(QString(), QStringLiteral("31.03.2026"));
        prompter_.expectMessages(1);
        f.suiButton3->click();
        QCOMPARE(prompter_.messages.last().text,
                 QStringLiteral("Zadejte obě data období tisku (dd.mm.rrrr)."));
        QCOMPARE(viewer_.files.size(), 1);
    }
};

QTEST_MAIN(TestList)
#include "tst_list.moc"
