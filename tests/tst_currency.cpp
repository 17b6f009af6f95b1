// The currency conversion dialog through its controls: choosing a currency,
// the amount worked out when a rate is left and on "Tisk", what is kept for
// the next bill, and the ways out of the dialog.
#include "core/Money.h"
#include "printing/Unit2.h"
#include "tests/support/GuiTestBase.h"
#include "widgets/CaptionPanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Each test gets a new TForm2 in init and drops it in cleanup; show queues a clerk action on
// modal_, runs the dialog through ws_->seams.modal and returns the result the dialog closed with.
class TestCurrency : public QObject, public GuiTestBase {
    Q_OBJECT
    std::unique_ptr<TForm2> dialog_;

    using Action = std::function<void(TForm2&)>;

    // Shows the dialog the way the printout does; the action plays the clerk.
    int show(TForm2& dialog, const Action& clerk) {
        // The dialog is made the active window before the clerk acts, so focus checks and key
        // clicks reach it; the cast assumes the form being run is a TForm2.
        modal_.actions.enqueue([clerk](QDialog& d) {
            activate(d);
            clerk(static_cast<TForm2&>(d));
        });
        // The tests expect 1 after Tisk, and 2 after Zpět, closing the window or Escape.
        return ws_->seams.modal.run(dialog);
    }
    int show(const Action& clerk) { return show(*dialog_, clerk); }

    static void activate(QWidget& w) {
        QApplication::setActiveWindow(&w);
        // Waits until the widget is really active; the focusWidget comparisons in the tests rely
        // on this.
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    // Moves the focus out of a control, as the clerk's tab key does.
    static void leave(QWidget* from, QWidget* to) {
        // Focusing `from` first makes it lose the focus to `to` even if it did not hold it before,
        // so that it is actually left before the tests check the result.
        from->setFocus();
        to->setFocus();
    }
    static QLabel* crownsOf(TForm2& f, int line) {
        return QList<QLabel*>{f.Label1, f.Label2, f.Label3, f.Label4}[line];
    }
    static QLineEdit* rateOf(TForm2& f, int line) {
        return QList<QLineEdit*>{f.MaskEdit1, f.MaskEdit2, f.MaskEdit3, f.MaskEdit4}[line];
    }
    static QLineEdit* amountOf(TForm2& f, int line) {
        return QList<QLineEdit*>{f.MaskEdit6, f.MaskEdit7, f.MaskEdit8, f.MaskEdit9}[line];
    }
    static QStringList enabledEdits(TForm2& f) {
        // Rate before amount, line by line, so one open line gives exactly its two names in that
        // order and no open line gives an empty list.
        QStringList names;
        for (int line = 0; line < 4; ++line)
            for (QLineEdit* e : {rateOf(f, line), amountOf(f, line)})
                if (e->isEnabled())
                    names << e->objectName();
        return names;
    }

private Q_SLOTS:
    void initTestCase() { enterProgramFolder(); }
    void init() {
        freshWorkstation();
        // A new dialog for each test, so what it keeps between showings lasts only within one
        // test, as keptForTheNextBill uses.
        dialog_ = std::make_unique<TForm2>(*ws_);
    }
    void cleanup() {
        dialog_.reset();
        finishTest();
    }

    void wholeNumbersHalfToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // Exact halves go to the even neighbour on both signs: 2.5 and 0.5 go down, 3.5 goes up.
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("3.5") << 3.5 << 4.0;
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("-3.5") << -3.5 << -4.0;
        // These two are the doubles right beside 2.5, so only an exact half counts as a tie and
        // each neighbour rounds to the nearest.
        QTest::newRow("just below a half") << 2.4999999999999996 << 2.0;
        QTest::newRow("just above a half") << 2.5000000000000004 << 3.0;
        QTest::newRow("1234.5") << 1234.5 << 1234.0;
        QTest::newRow("1235.5") << 1235.5 << 1236.0;
        // Not a tie, so it goes to the nearer whole number, -1.
        QTest::newRow("-0.7") << -0.7 << -1.0;
    }
    void wholeNumbersHalfToEven() {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(money::roundHalfEven(value), rounded);
    }

    void layoutAndTexts() {
        TForm2& f = *dialog_;
        QCOMPARE(f.objectName(), QStringLiteral("Form2"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Přepočet měny"));
        QCOMPARE(f.minimumSize(), QSize(411, 220));
        QCOMPARE(f.maximumSize(), QSize(411, 220));
        QCOMPARE(f.suiPanel1->caption(), QStringLiteral("Vyberte měnu a doplňte kurs"));
        QStringList items;
        for (int i = 0; i < 5; ++i)
            items << f.currencyButton(i)->text();
        QCOMPARE(items, (QStringList{QStringLiteral("americký dolar"), QStringLiteral("britská libra"),
                                     QStringLiteral("švýcarský frank"), QStringLiteral("euro"),
                                     QStringLiteral("bez přepočtu")}));
        // Index 4, bez přepočtu, is chosen at first, which is why the other tests find every rate
        // and amount edit disabled before a choice is made.
        QCOMPARE(f.currencyIndex(), 4);
        QCOMPARE(f.suiButton2->text(), QStringLiteral("Tisk"));
        QCOMPARE(f.suiButton3->text(), QStringLiteral("Smazat"));
        QCOMPARE(f.suiButton1->text(), QStringLiteral("Zpět"));
        for (int line = 0; line < 4; ++line) {
            QCOMPARE(crownsOf(f, line)->text(), QStringLiteral("0.00 Kč"));
            QCOMPARE(rateOf(f, line)->text(), QStringLiteral("0.00"));
            QCOMPARE(amountOf(f, line)->text(), QStringLiteral("0.00"));
        }
    }

    // Whatever the look and feel, every control lies inside the fixed window
    // and the lines stand beside their items.
    void controlsFitTheWindow_data() {
        QTest::addColumn<int>("style");
        for (UiStyle style :
             {UiStyle::MacOS, UiStyle::Protein, UiStyle::WinXP, UiStyle::BlueGlass, UiStyle::DeepBlue})
            QTest::newRow(qPrintable(styleName(style))) << int(style);
    }
    void controlsFitTheWindow() {
        QFETCH(int, style);
        // Set on the whole application, so this style sheet also stays in force for the tests that
        // run after this one.
        qApp->setStyleSheet(styleSheet(UiStyle(style), QString()));
        ws_->bill.sumaUctu = 12345678.9;
        QCOMPARE(show([](TForm2& f) {
                     f.setCurrencyIndex(0);
                     const QRect inside = f.rect();
                     // Every child's rectangle, mapped into the dialog's coordinates, must lie
                     // within the dialog; a failure names the widget.
                     for (QWidget* w : f.findChildren<QWidget*>())
                         QVERIFY2(inside.contains(QRect(w->mapTo(&f, QPoint(0, 0)), w->size())),
                                  qPrintable(w->objectName()));
                     QVERIFY(f.Label1->fontMetrics().horizontalAdvance(f.Label1->text()) <=
                             f.Label1->width());
                     for (int line = 0; line < 4; ++line) {
                         // The vertical centres of each currency item and its rate edit may differ
                         // by at most 3 pixels.
                         const int item =
                             f.currencyButton(line)->mapTo(&f, f.currencyButton(line)->rect().center()).y();
                         const int edit = rateOf(f, line)->mapTo(&f, rateOf(f, line)->rect().center()).y();
                         QVERIFY2(std::abs(item - edit) <= 3,
                                  qPrintable(QStringLiteral("%1 %2").arg(item).arg(edit)));
                     }
                     f.suiButton1->click();
                 }),
                 2);
    }

    // The dialog opens over the middle of the window it belongs to: its
    // parent, or without one the window that is active.
    void centredOverItsOwner() {
        QWidget owner;
        owner.setGeometry(300, 200, 1000, 700);
        owner.show();
        activate(owner);
        auto centred = [&owner](TForm2& f) {
            // The frame centres must agree to within 2 pixels, x and y counted together.
            const QPoint off = f.frameGeometry().center() - owner.frameGeometry().center();
            QVERIFY2(off.manhattanLength() <= 2,
                     qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
            f.suiButton1->click();
        };
        // The first showing has the owner as the dialog's parent.
        TForm2 child(*ws_, &owner);
        QCOMPARE(show(child, centred), 2);
        activate(owner);
        // The second showing uses dialog_, made without an owner; the owner is made active again
        // and moved, so the dialog has to follow where it stands now.
        owner.move(700, 400);
        QCOMPARE(show(centred), 2);
    }

    // Choosing a line shows the bill total rounded half to even; leaving the
    // rate rounds the amount up to whole units; "Smazat" empties it and
    // "Tisk" then fills in the amount to the nearest whole unit.
    void convertingTheTotal_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("crowns");
        QTest::addColumn<QString>("onLeaving");
        QTest::addColumn<QString>("onPrinting");
        // 1000/25.5 ≈ 39.22: leaving the rate rounds up to 40, and Tisk rounds to the nearest,
        // 39.00.
        QTest::newRow("1000 at 25.5") << 0 << 1000.00 << "25.5"
                                      << "1000.00"
                                      << "40"
                                      << "39.00";
        QTest::newRow("1000 at 20") << 1 << 1000.0 << "20"
                                    << "1000.00"
                                    << "50"
                                    << "50.00";
        // The crowns are the total rounded half to even, and the amount is worked out from them:
        // 1234.50 gives 1234.00, so at a rate of 1 both amounts are 1234.
        QTest::newRow("total 1234.50") << 2 << 1234.50 << "1"
                                       << "1234.00"
                                       << "1234"
                                       << "1234.00";
        // 1235.50 goes up to the even 1236.00.
        QTest::newRow("total 1235.50") << 3 << 1235.50 << "1"
                                       << "1236.00"
                                       << "1236"
                                       << "1236.00";
        // 1000/16 is exactly 62.5: leaving gives 63, and Tisk gives the even 62.00.
        QTest::newRow("62.5 to even below") << 0 << 1000.0 << "16"
                                            << "1000.00"
                                            << "63"
                                            << "62.00";
        // 7/2 = 3.5: rounding up gives 4, and the even neighbour is 4 as well.
        QTest::newRow("3.5 to even above") << 1 << 7.0 << "2"
                                           << "7.00"
                                           << "4"
                                           << "4.00";
        // 1000/19.998 ≈ 50.005 is above 50 by less than a hundredth and stays 50 on leaving, while
        // 1000/19.996 ≈ 50.010 in the next row goes up to 51; Tisk gives 50.00 for both.
        QTest::newRow("under a hundredth above 50") << 2 << 1000.0 << "19.998"
                                                    << "1000.00"
                                                    << "50"
                                                    << "50.00";
        QTest::newRow("a hundredth above 50") << 3 << 1000.0 << "19.996"
                                              << "1000.00"
                                              << "51"
                                              << "50.00";
        // 2.5e1 reads as 25, so 1000/25 = 40 both on leaving and on Tisk.
        QTest::newRow("rate with an exponent") << 0 << 1000.0 << "2.5e1"
                                               << "1000.00"
                                               << "40"
                                               << "40.00";
        // A negative total converts too: -500/25 = -20.
        QTest::newRow("advance above the charges") << 1 << -500.0 << "25"
                                                   << "-500.00"
                                                   << "-20"
                                                   << "-20.00";
    }
    void convertingTheTotal() {
        QFETCH(int, line);
        QFETCH(double, total);
        QFETCH(QString, rate);
        QFETCH(QString, crowns);
        QFETCH(QString, onLeaving);
        QFETCH(QString, onPrinting);
        ws_->bill.sumaUctu = total;
        const int result = show([&](TForm2& f) {
            // Before any choice, with bez přepočtu, no edit is enabled.
            QCOMPARE(enabledEdits(f), QStringList());
            f.setCurrencyIndex(line);
            QCOMPARE(crownsOf(f, line)->text(), crowns);
            QCOMPARE(enabledEdits(f),
                     (QStringList{rateOf(f, line)->objectName(), amountOf(f, line)->objectName()}));
            // Choosing a line puts the focus in its amount, not in its rate.
            QCOMPARE(QApplication::focusWidget(), amountOf(f, line));
            rateOf(f, line)->setText(rate);
            leave(rateOf(f, line), amountOf(f, line));
            QCOMPARE(amountOf(f, line)->text(), onLeaving);
            // While the dialog is open, amountText gives the same text as the amount edit.
            QCOMPARE(f.amountText(), onLeaving);
            f.suiButton3->click();
            // Smazat clears every amount but leaves the dialog open.
            QVERIFY(f.isVisible());
            for (int other = 0; other < 4; ++other)
                QCOMPARE(amountOf(f, other)->text(), QStringLiteral("0.00"));
            // With the amount at 0.00, Tisk works the amount out itself, which gives the
            // onPrinting value and the result 1.
            f.suiButton2->click();
        });
        QCOMPARE(result, 1);
        QCOMPARE(dialog_->currencyIndex(), line);
        QCOMPARE(dialog_->amountText(), onPrinting);
    }

    // The next bill finds the currency and its rate as they were, its own
    // total and no amount; the kept rate converts as soon as the currency
    // is chosen again.
    void keptForTheNextBill() {
        ws_->bill.sumaUctu = 1000;
        QCOMPARE(show([](TForm2& f) {
                     f.setCurrencyIndex(3);
                     f.MaskEdit4->setText(QStringLiteral("25.5"));
                     leave(f.MaskEdit4, f.MaskEdit9);
                     // 1000/25.5 ≈ 39.22, rounded up to 40.
                     QCOMPARE(f.MaskEdit9->text(), QStringLiteral("40"));
                     f.suiButton2->click();
                 }),
                 1);
        // Tisk keeps a non-zero amount as it stands, without decimals.
        QCOMPARE(dialog_->amountText(), QStringLiteral("40"));

        ws_->bill.sumaUctu = 2000.4;
        QCOMPARE(show([](TForm2& f) {
                     QCOMPARE(f.currencyIndex(), 3);
                     QVERIFY(f.currencyButton(3)->isChecked());
                     QCOMPARE(f.MaskEdit4->text(), QStringLiteral("25.5"));
                     // 2000.4 rounds to 2000.00 on the kept euro line, while its amount starts at
                     // 0.00.
                     QCOMPARE(f.Label4->text(), QStringLiteral("2000.00"));
                     QCOMPARE(f.MaskEdit9->text(), QStringLiteral("0.00"));
                     QCOMPARE(enabledEdits(f),
                              (QStringList{QStringLiteral("MaskEdit4"), QStringLiteral("MaskEdit9")}));

                     // Moving to the dollar line moves the crowns there and clears the euro
                     // line's; with no dollar rate, nothing is converted.
                     f.setCurrencyIndex(0);
                     QCOMPARE(f.Label1->text(), QStringLiteral("2000.00"));
                     QCOMPARE(f.Label4->text(), QStringLiteral("0.00"));
                     QCOMPARE(f.MaskEdit6->text(), QStringLiteral("0.00")); // no dollar rate yet
                     // Back on euro, the kept 25.5 converts at once: 2000/25.5 ≈ 78.43, rounded up
                     // to 79.
                     f.setCurrencyIndex(3);
                     QCOMPARE(f.Label1->text(), QStringLiteral("0.00"));
                     QCOMPARE(f.MaskEdit9->text(), QStringLiteral("79"));
                     // Smazat empties the amount, so Tisk fills in the nearest whole unit, 78.00.
                     f.suiButton3->click();
                     f.suiButton2->click();
                 }),
                 1);
        QCOMPARE(dialog_->amountText(), QStringLiteral("78.00"));
    }

    // "bez přepočtu": nothing to fill in, "Tisk" closes at once.
    void withoutConversion() {
        ws_->bill.sumaUctu = 1000;
        QCOMPARE(show([](TForm2& f) {
                     QCOMPARE(f.currencyIndex(), 4);
                     QCOMPARE(enabledEdits(f), QStringList());
                     f.suiButton2->click();
                 }),
                 1);
        // With bez přepočtu there is no amount to print, so amountText is empty.
        QCOMPARE(dialog_->amountText(), QString());

        QCOMPARE(show([](TForm2& f) {
                     f.setCurrencyIndex(1);
                     f.MaskEdit2->setText(QStringLiteral("20"));
                     leave(f.MaskEdit2, f.MaskEdit7);
                     QCOMPARE(f.MaskEdit7->text(), QStringLiteral("50"));
                     // Going back to bez přepočtu clears the pound line's crowns and amount but
                     // keeps its rate of 20, which is checked again after closing.
                     f.setCurrencyIndex(4);
                     QCOMPARE(enabledEdits(f), QStringList());
                     QCOMPARE(f.Label2->text(), QStringLiteral("0.00"));
                     QCOMPARE(f.MaskEdit7->text(), QStringLiteral("0.00"));
                     f.suiButton2->click();
                 }),
                 1);
        QCOMPARE(dialog_->currencyIndex(), 4);
        QCOMPARE(dialog_->amountText(), QString());
        QCOMPARE(dialog_->MaskEdit2->text(), QStringLiteral("20"));
    }

    // A rate that is not a number becomes 0.00 when it is left; a rate of 0
    // converts nothing. Either way the typed amount stays and is printed.
    void rateThatConvertsNothing_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("rateAfter");
        // None of these rates reads as a number: letters, nothing, a decimal comma, a space, a
        // trailing letter, infinity, and 1e999, which lies beyond a double's range.
        QTest::newRow("letters") << "abc"
                                 << "0.00";
        QTest::newRow("empty") << ""
                               << "0.00";
        QTest::newRow("decimal comma") << "25,5"
                                       << "0.00";
        QTest::newRow("grouped") << "1 000"
                                 << "0.00";
        QTest::newRow("trailing letter") << "25a"
                                         << "0.00";
        QTest::newRow("infinity") << "inf"
                                  << "0.00";
        QTest::newRow("beyond a double") << "1e999"
                                         << "0.00";
        // A readable 0 or -0.000 stays as typed but converts nothing.
        QTest::newRow("zero") << "0"
                              << "0";
        QTest::newRow("negative zero") << "-0.000"
                                       << "-0.000";
    }
    void rateThatConvertsNothing() {
        QFETCH(QString, rate);
        QFETCH(QString, rateAfter);
        ws_->bill.sumaUctu = 1000;
        QCOMPARE(show([&](TForm2& f) {
                     f.setCurrencyIndex(2);
                     // The amount is typed before the rate, so the test can see that leaving the
                     // rate keeps it.
                     f.MaskEdit8->setText(QStringLiteral("15"));
                     f.MaskEdit3->setText(rate);
                     leave(f.MaskEdit3, f.MaskEdit8);
                     QCOMPARE(f.MaskEdit3->text(), rateAfter);
                     QCOMPARE(f.MaskEdit8->text(), QStringLiteral("15"));
                     f.suiButton2->click();
                 }),
                 1);
        QCOMPARE(dialog_->amountText(), QStringLiteral("15"));
        // None of these rates brings up a message.
        QVERIFY(prompter_.messages.isEmpty());
    }

    // A rate so small that the amount would be beyond any number is refused
    // with a message; nothing is filled in.
    void rateTooSmallToConvert() {
        ws_->bill.sumaUctu = 1000;
        QCOMPARE(show([this](TForm2& f) {
                     f.setCurrencyIndex(0);
                     f.MaskEdit6->setText(QStringLiteral("15"));
                     // 1000/1e-306 = 1e309, above the largest double (about 1.8e308).
                     f.MaskEdit1->setText(QStringLiteral("1e-306"));
                     // Scripted before leaving the rate, because leaving shows the message;
                     // without it the prompter would record the message as unscripted.
                     prompter_.expectMessages(1);
                     leave(f.MaskEdit1, f.MaskEdit6);
                     QCOMPARE(prompter_.messages.size(), 1);
                     QCOMPARE(
                         prompter_.messages.front().text,
                         QStringLiteral(
                             "Kurs měny \"americký dolar\" je tak malý, že částku v ní nelze spočítat."));
                     QCOMPARE(f.MaskEdit6->text(), QStringLiteral("15"));
                     f.suiButton2->click();
                 }),
                 1);
        QCOMPARE(dialog_->amountText(), QStringLiteral("15"));
    }

    // "Tisk" with a rate or an amount it cannot read says which and stays
    // open with the focus in that edit; corrected, it prints.
    void unreadableOnPrinting_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Ends every message; the part before it names the currency and quotes the text as typed.
        const QString hint = QStringLiteral(". Zapište číslo s desetinnou tečkou.");
        QTest::newRow("rate") << "abc"
                              << "0.00"
                              << "MaskEdit4"
                              << QStringLiteral("Kurs měny \"euro\" není číslo: \"abc\"") + hint;
        QTest::newRow("amount with a unit")
            << "25.5"
            << "40 EUR"
            << "MaskEdit9" << QStringLiteral("Částka v měně \"euro\" není číslo: \"40 EUR\"") + hint;
        // An empty amount is refused, whereas 0.00 is the amount that Tisk fills in.
        QTest::newRow("empty amount")
            << "25.5"
            << ""
            << "MaskEdit9" << QStringLiteral("Částka v měně \"euro\" není číslo: \"\"") + hint;
        // The amount is checked even when it stands beside a rate of 0.
        QTest::newRow("amount beside a rate of 0")
            << "0"
            << "12,50"
            << "MaskEdit9" << QStringLiteral("Částka v měně \"euro\" není číslo: \"12,50\"") + hint;
    }
    void unreadableOnPrinting() {
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QFETCH(QString, field);
        QFETCH(QString, text);
        ws_->bill.sumaUctu = 1000;
        const int result = show([&](TForm2& f) {
            f.setCurrencyIndex(3);
            f.MaskEdit4->setText(rate);
            f.MaskEdit9->setText(amount);
            // Tisk shows the message, so one answer is scripted before the click.
            prompter_.expectMessages(1);
            f.suiButton2->click();
            QVERIFY(f.isVisible());
            QCOMPARE(prompter_.messages.size(), 1);
            const Message& m = prompter_.messages.front();
            QCOMPARE(m.text, text);
            QCOMPARE(m.caption, QStringLiteral("Hotel - účtování"));
            QCOMPARE(m.icon, MessageIcon::Stop);
            QCOMPARE(m.buttons, (QList<MessageButton>{{QStringLiteral("OK"), 1}}));
            // The focus lands in the edit that the message names.
            QCOMPARE(QApplication::focusWidget()->objectName(), field);

            // Corrected to 25.5 and 0.00, so the next Tisk gives 1000/25.5 ≈ 39.22 to the nearest,
            // 39.00.
            f.MaskEdit4->setText(QStringLiteral("25.5"));
            f.MaskEdit9->setText(QStringLiteral("0.00"));
            f.suiButton2->click();
        });
        QCOMPARE(result, 1);
        QCOMPARE(dialog_->amountText(), QStringLiteral("39.00"));
    }

    void cancelling_data() {
        // 0 presses Zpět, 1 closes the window, and 2 presses Escape in the amount edit.
        QTest::addColumn<int>("way");
        QTest::newRow("Zpět") << 0;
        QTest::newRow("closing the window") << 1;
        QTest::newRow("Escape") << 2;
    }
    void cancelling() {
        QFETCH(int, way);
        ws_->bill.sumaUctu = 1000;
        QCOMPARE(show([way](TForm2& f) {
                     f.setCurrencyIndex(0);
                     f.MaskEdit6->setText(QStringLiteral("40"));
                     if (way == 0)
                         f.suiButton1->click();
                     else if (way == 1)
                         f.close();
                     else
                         QTest::keyClick(f.MaskEdit6, Qt::Key_Escape);
                 }),
                 2);
        // Every way out returns 2 and hides the dialog.
        QVERIFY(!dialog_->isVisible());
    }

    // Leaving the choice (not moving within it) empties the amounts; the
    // keyboard chooses too; the tab key runs rate, amount, line by line.
    void choiceAndTabKey() {
        ws_->bill.sumaUctu = 1000;
        QCOMPARE(show([](TForm2& f) {
                     // The focus starts on bez přepočtu, the starting choice.
                     QCOMPARE(QApplication::focusWidget(), f.currencyButton(4));
                     QTest::mouseClick(f.currencyButton(0), Qt::LeftButton);
                     QCOMPARE(f.currencyIndex(), 0);
                     QCOMPARE(f.Label1->text(), QStringLiteral("1000.00"));
                     QCOMPARE(QApplication::focusWidget(), f.MaskEdit6);

                     f.MaskEdit6->setText(QStringLiteral("15"));
                     // Moving the focus back onto the items keeps the amount.
                     f.currencyButton(0)->setFocus(Qt::BacktabFocusReason);
                     QCOMPARE(f.MaskEdit6->text(), QStringLiteral("15"));
                     // Tab leaves the choice for the rate and empties the amount.
                     QTest::keyClick(f.currencyButton(0), Qt::Key_Tab);
                     QCOMPARE(QApplication::focusWidget(), f.MaskEdit1);
                     QCOMPARE(f.MaskEdit6->text(), QStringLiteral("0.00"));

                     f.MaskEdit1->setText(QStringLiteral("20"));
                     QTest::keyClick(f.MaskEdit1, Qt::Key_Tab);
                     QCOMPARE(QApplication::focusWidget(), f.MaskEdit6);
                     // 1000/20 = 50 on leaving the rate.
                     QCOMPARE(f.MaskEdit6->text(), QStringLiteral("50"));
                     QTest::keyClick(f.MaskEdit6, Qt::Key_Tab);
                     // From the amount, tab skips the disabled lines and reaches Tisk.
                     QCOMPARE(QApplication::focusWidget(), f.suiButton2);

                     f.currencyButton(0)->setFocus(Qt::BacktabFocusReason);
                     // The arrow key moves the choice to the pound line; the focus goes to its
                     // amount, and the crowns move from Label1 to Label2.
                     QTest::keyClick(f.currencyButton(0), Qt::Key_Down);
                     QCOMPARE(f.currencyIndex(), 1);
                     QCOMPARE(QApplication::focusWidget(), f.MaskEdit7);
                     QCOMPARE(f.Label1->text(), QStringLiteral("0.00"));
                     QCOMPARE(f.Label2->text(), QStringLiteral("1000.00"));

                     // With every line open the tab key visits them top down.
                     for (int line = 0; line < 4; ++line) {
                         // Enabled by hand so that the tab order of all four lines can be seen.
                         rateOf(f, line)->setEnabled(true);
                         amountOf(f, line)->setEnabled(true);
                     }
                     QStringList visited;
                     f.MaskEdit1->setFocus(Qt::TabFocusReason);
                     // Eleven presses cover the eight edits and the three buttons.
                     for (int i = 0; i < 11; ++i) {
                         visited << QApplication::focusWidget()->objectName();
                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                     }
                     QCOMPARE(visited, (QStringList{"MaskEdit1", "MaskEdit6", "MaskEdit2", "MaskEdit7",
                                                    "MaskEdit3", "MaskEdit8", "MaskEdit4", "MaskEdit9",
                                                    "suiButton2", "suiButton3", "suiButton1"}));
                     f.suiButton1->click();
                 }),
                 2);
    }
};

QTEST_MAIN(TestCurrency)
#include "tst_currency.moc"
