// The bill workspace through the main window and the detail form: opening a
// room or a saved bill, adding, deleting and correcting charges.
#include "app/OverviewModel.h"
#include "core/ProfileFile.h"
#include "db/DbError.h"
#include "tests/support/GuiTestBase.h"
#include "widgets/Calculator.h"
#include "widgets/CaptionPanel.h"
#include "widgets/DateEdit.h"
#include "widgets/Navigator.h"
#include "workspace/Editing.h"
#include "workspace/Opening.h"
#include "workspace/Unit3.h"
#include "workspace/WorkTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The detail form lives in detail_ so that it outlives each modal showing; its Tag can then be
// checked after the form has closed.
class TestWorkspace : public QObject, public GuiTestBase {
    Q_OBJECT
    std::unique_ptr<Tdetail> detail_;

    // Starts the main window and hands it a detail form owned by the test. The double-clicks and
    // "nový" below then open this form as a modal dialog, which queued modal_ actions drive.
    TForm1& startWith(const QString& argument = QStringLiteral("H")) {
        TForm1& f = start(argument);
        detail_ = std::make_unique<Tdetail>(*ws_);
        FormRefs refs;
        refs.detail = detail_.get();
        f.setForms(refs);
        return f;
    }
    // Returns the text column of every row of the work grid's model, in the model's row order.
    QStringList texts(TForm1& f) const {
        QStringList t;
        for (int r = 0; r < f.msprac->rowCount(); ++r)
            t << f.msprac->value(r, QStringLiteral("text")).toString();
        return t;
    }
    // "%1" in sql becomes the current working table's name, so "select count(*) from %1" counts
    // that table's rows.
    QVariant work(const QString& sql) { return testdb::scalar(sql.arg(ws_->bill.pracTab)); }
    // Moves the focus out of a control, as the clerk's tab key does.
    static void leave(QWidget* from, QWidget* to) {
        from->setFocus();
        to->setFocus();
    }
    // Picks the type by its letter from the list, as the clerk does.
    static void chooseType(Tdetail& form, const QString& letter) {
        for (int i = 0; i < form.suiDBComboBox1->count(); ++i)
            if (form.suiDBComboBox1->itemText(i).startsWith(letter + u' '))
                form.suiDBComboBox1->setCurrentIndex(i);
        QVERIFY(form.suiDBComboBox1->currentText().startsWith(letter + u' '));
    }
    // Some checks need the dialog to be the active window, so this waits until the window system
    // reports it active.
    static void activate(QDialog& d) {
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }

private Q_SLOTS:
    void initTestCase() { enterProgramFolder(); }
    // cislouctu is made nullable so one charge of room 101 can hold NULL beside two with an empty
    // bill number. Room 101 has three open charges with guest 7 and advance 500. Room 102 has one
    // charge without a guest number, and 103 two stays. Bill 26001001 belongs to guest 9, 26001002
    // has no guest and 26001003 is invoiced. The data holds eleven rows in all.
    void init() {
        freshWorkstation();
        testdb::resetHotel();
        testdb::exec(QStringLiteral("alter table re_zkasy modify cislouctu varchar(10) null"));
        testdb::exec(QStringLiteral(
            "insert into re_zkasy (pokoj, typ, text, celkem, cislouctu, cisloz, odda, doda, zapokoj, modul, "
            "zaloha, regz, datum) values "
            "('101', 'U', 'Ubytování', 2400, '', 7, '2026-03-01', '2026-03-04', 800, 'HOTEL', 500, "
            "'1A2 3456,2B3 4567,3C4 5678,99', '2026-03-01'),"
            "('101', 'R', 'Snídaně', 150, null, 7, null, null, 0, 'HOTEL', 500, '', '2026-03-02'),"
            "('101', 'R', 'Snídaně', 150, '', 7, null, null, 0, 'HOTEL', 500, '', '2026-03-02'),"
            "('102', 'S', 'Minibar', 90, '', null, null, null, 0, 'HOTEL', 0, '', '2026-03-02'),"
            "('103', 'U', 'Ubytování', 1000, '', 3, '2026-02-01', '2026-02-03', 500, 'HOTEL', 0, '', null),"
            "('103', 'U', 'Ubytování', 1200, '', 3, '2026-02-03', '2026-02-05', 600, 'HOTEL', 0, '', null),"
            "('1\\\"or\\\"1\\\"=\\\"1', 'P', 'Pohled', 20, '', 4, null, null, 0, 'HOTEL', 0, '', null),"
            "('105', 'U', 'Ubytování', 900, '26001001', 9, '2026-01-05', '2026-01-08', 300, 'HOTEL', 0, '', "
            "'2026-01-05'),"
            "('105', 'R', 'Večeře', 250, '26001001', 9, null, null, 0, 'HOTEL', 0, '', '2026-01-06'),"
            "('106', 'R', 'Oběd', 120, '26001002', null, null, null, 0, 'HOTEL', 0, '', '2026-01-07'),"
            "('107', 'R', 'Oběd', 120, '26001003', 11, null, null, 0, 'HOTEL', 0, '', '2026-01-07')"));
        // A cfakt value on room 107 marks bill 26001003 as invoiced, which opening it later
        // refuses.
        testdb::exec(
            QStringLiteral("update re_zkasy set poradovec = 5, cfakt = '2026001' where pokoj = '107'"));
        writeOwnSettings();
    }
    void cleanup() {
        // The detail form is released before finishTest runs.
        detail_.reset();
        finishTest();
    }

    // Open charges with a NULL and an empty bill number both come; the stay
    // strip and the total follow; what was loaded is remembered.
    void openingARoom() {
        // Room 101's charges are 2400 + 150 + 150, so the total shows 2700; the advance of 500 is
        // not taken off.
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("101"));
        QCOMPARE(f.msprac->rowCount(), 3);
        QCOMPARE(f.DateEdit1->text(), QStringLiteral("01.03.2026"));
        QCOMPARE(f.DateEdit2->text(), QStringLiteral("04.03.2026"));
        QCOMPARE(f.MaskEdit1->text(), QStringLiteral("800"));
        QCOMPARE(f.LMDLabelFill1->text(), QStringLiteral("2700.00 Kč")); // the advance is not deducted here
        // Charges loaded from an open room get puvodni 'N'.
        QCOMPARE(work(QStringLiteral("select count(*) from %1 where puvodni = 'N'")).toInt(), 3);
        // The text column takes the panel's width less 280.
        QCOMPARE(f.textColumnWidth(), f.LMDPanelFill3->width() - 280);
        QCOMPARE(ws_->bill.loadedIdents.size(), 3);
        const QList<qint64> loaded = ws_->bill.loadedIdents;

        // Deleting a charge leaves the loaded set as it was.
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(2, 0));
        // expectMessages(1, 1): one message is expected, answered with value 1, which is OK in the
        // delete question.
        prompter_.expectMessages(1, 1);
        f.suiDBNavigator1Delete();
        QCOMPARE(f.msprac->rowCount(), 2);
        QCOMPARE(ws_->bill.loadedIdents, loaded);
        // 2700 − 150 = 2550.
        QCOMPARE(f.LMDLabelFill1->text(), QStringLiteral("2550.00 Kč"));

        // Another room replaces the table, the strip and the loaded set.
        openRoomOf(f, QStringLiteral("103"));
        QCOMPARE(texts(f), (QStringList{QStringLiteral("Ubytování"), QStringLiteral("Ubytování")}));
        // Of the two stays of room 103, the strip shows the one starting 03.02 with its price of
        // 600.
        QCOMPARE(f.DateEdit1->text(), QStringLiteral("03.02.2026")); // the later accommodation row
        QCOMPARE(f.MaskEdit1->text(), QStringLiteral("600"));
        QCOMPARE(ws_->bill.loadedIdents.size(), 2);

        // A room without accommodation: first day empty, today last, price kept.
        openRoomOf(f, QStringLiteral("102"));
        QVERIFY(f.DateEdit1->isEmpty());
        // With no stay row, the last day is today by the test clock, and the price per night is
        // left at 600 from room 103.
        QCOMPARE(f.DateEdit2->date(), clock_.now().date());
        QCOMPARE(f.MaskEdit1->text(), QStringLiteral("600"));
        QCOMPARE(f.LMDLabelFill1->text(), QStringLiteral("90.00 Kč"));
    }

    // A room number with quotes and SQL in it is one room like any other.
    void roomNumberWithSqlInIt() {
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("1\"or\"1\"=\"1"));
        QCOMPARE(texts(f), QStringList{QStringLiteral("Pohled")});
        // re_zkasy still has its eleven rows, so the room text changed nothing there.
        QCOMPARE(testdb::scalar(QStringLiteral("select count(*) from re_zkasy")).toInt(), 11);
        QFile konv(file(QStringLiteral("konv.sql")));
        QVERIFY(konv.open(QIODevice::ReadOnly));
        // In konv.sql the room sits in a double-quoted literal with each inner quote doubled, and
        // the line ends in CRLF.
        QVERIFY(konv.readAll().contains("where pokoj = \"1\"\"or\"\"1\"\"=\"\"1\"\r\n"));
    }

    void openingASavedBill() {
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("101"));
        // konv.sql is deleted first so the check below shows that opening a saved bill does not
        // write it.
        QFile::remove(file(QStringLiteral("konv.sql")));
        f.ExrxDBGrid1->setCurrentIndex(
            f.msvyuc->index(f.msvyuc->find(QStringLiteral("cislouctu"), QStringLiteral("26001001")), 0));
        f.suitempExrxDBGrid1DblClick();
        // The saved bill loads its two charges with puvodni 'A'; 900 + 250 = 1150.
        QCOMPARE(texts(f), (QStringList{QStringLiteral("Ubytování"), QStringLiteral("Večeře")}));
        QCOMPARE(work(QStringLiteral("select count(*) from %1 where puvodni = 'A'")).toInt(), 2);
        QCOMPARE(f.DateEdit1->text(), QStringLiteral("05.01.2026"));
        QCOMPARE(f.LMDLabelFill1->text(), QStringLiteral("1150.00 Kč"));
        QVERIFY(!QFile::exists(file(QStringLiteral("konv.sql"))));

        // Invoiced: refused, the open bill stays.
        f.ExrxDBGrid1->setCurrentIndex(
            f.msvyuc->index(f.msvyuc->find(QStringLiteral("cislouctu"), QStringLiteral("26001003")), 0));
        // The invoiced bill is refused with a stop message, and the grid keeps the two rows of the
        // bill opened before.
        prompter_.expectMessages(1);
        f.suitempExrxDBGrid1DblClick();
        QCOMPARE(prompter_.messages.last().text, QStringLiteral("Prošlo fakturou, nelze opravovat!"));
        QCOMPARE(prompter_.messages.last().icon, MessageIcon::Stop);
        QCOMPARE(f.msprac->rowCount(), 2);

        // No guest number: compared with an empty text, nothing comes.
        f.ExrxDBGrid1->setCurrentIndex(
            f.msvyuc->index(f.msvyuc->find(QStringLiteral("cislouctu"), QStringLiteral("26001002")), 0));
        // Bill 26001002 has a NULL guest number, so its lookup compares against an empty text and
        // loads nothing, giving 0.00.
        f.suitempExrxDBGrid1DblClick();
        QCOMPARE(f.msprac->rowCount(), 0);
        QCOMPARE(f.LMDLabelFill1->text(), QStringLiteral("0.00 Kč"));
    }

    // "nový": the detail form on a new row of the opened bill; "Zapsat"
    // keeps it, "Zpět" leaves nothing behind.
    void insertingACharge() {
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("101"));
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(1, 0));
        // Each queued modal_ action runs when the next modal dialog shows, so it is queued before
        // the call that opens the form.
        modal_.actions.enqueue([](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            activate(form);
            QCOMPARE(form.suiDBEdit2->text(), QStringLiteral("101"));
            QCOMPARE(form.suiDBEdit11->text(), QStringLiteral("7"));
            chooseType(form, QStringLiteral("R"));
            // Quotes, markup and SQL in the text must be stored exactly as typed.
            form.suiDBEdit9->setText(QStringLiteral("Víno \"Ryzlink\" <b>; drop table re_zkasy; --"));
            form.suiDBEdit7->setText(QStringLiteral("180"));
            form.suiDBEdit7->setFocus(); // typed, then "Zapsat" by the keyboard
            form.suiButton1->click();
        });
        f.suiDBNavigator1Insert();
        QCOMPARE(f.msprac->rowCount(), 4);
        QCOMPARE(
            work(QStringLiteral("select count(*) from %1 where typ = 'R' and puvodni = 'N' and pokoj = '101' "
                                "and modul = 'HOTEL' and zaloha = 500 and cisloz = 7 and celkem = 180 and "
                                "text = 'Víno \"Ryzlink\" <b>; drop table re_zkasy; --'"))
                .toInt(),
            1);
        // 2700 + 180 = 2880, and the grid's current row is then row 0.
        QCOMPARE(f.LMDLabelFill1->text(), QStringLiteral("2880.00 Kč"));
        QCOMPARE(f.ExRxDBGrid3->currentIndex().row(), 0);

        // "Zpět" (suiButton3) cancels, and both the grid and the working table stay at four rows.
        modal_.actions.enqueue([](QDialog& d) { static_cast<Tdetail&>(d).suiButton3->click(); });
        f.suiDBNavigator1Insert();
        QCOMPARE(f.msprac->rowCount(), 4);
        QCOMPARE(work(QStringLiteral("select count(*) from %1")).toInt(), 4);
    }

    // A current row without a guest number: the new row gets 0, whatever
    // the server's mode.
    void insertWithoutAGuestNumber() {
        // Room 102's only charge has a NULL guest number; the new charge must get 0 instead.
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("102"));
        modal_.actions.enqueue([](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            chooseType(form, QStringLiteral("S"));
            form.suiDBEdit9->setText(QStringLiteral("Žehlení"));
            form.suiButton1->click();
        });
        f.suiDBNavigator1Insert();
        QCOMPARE(
            work(QStringLiteral("select concat(cisloz, ' ', typ) from %1 where text = 'Žehlení'")).toString(),
            QStringLiteral("0 S"));
    }

    // A new charge belongs to the bill as it was opened, also when no row of
    // the grid is current (after "−", after a printout): room, guest, bill
    // number, module and advance; the bill's module stays the one loaded.
    void newChargeTakesTheOpenedBill_data() {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<bool>("deleteFirst");
        QTest::addColumn<QString>("expected"); // pokoj|cislouctu|cisloz|modul|zaloha|puvodni
        // Room 101 after a deletion: its room, no bill number, guest 7, module HOTEL and advance
        // 500.
        QTest::newRow("room, after a deletion") << "101"
                                                << "" << true << "101||7|HOTEL|500|N";
        // Saved bill 26001001 with no current row: room 105, guest 9 and advance 0. Its new charge
        // still gets puvodni 'N', while the loaded rows have 'A'.
        QTest::newRow("saved bill, no current row") << ""
                                                    << "26001001" << false << "105|26001001|9|HOTEL|0|N";
        // Camp site K7, from the rows inserted below: guest 12, module KEMP and advance 200.
        QTest::newRow("camp site, after a deletion") << "K7"
                                                     << "" << true << "K7||12|KEMP|200|N";
    }
    void newChargeTakesTheOpenedBill() {
        QFETCH(QString, room);
        QFETCH(QString, bill);
        QFETCH(bool, deleteFirst);
        QFETCH(QString, expected);
        // Two charges of camp site K7 with module KEMP, so the module has to come from the opened
        // bill and not from a default.
        testdb::exec(QStringLiteral(
            "insert into re_zkasy (pokoj, typ, text, celkem, cislouctu, cisloz, modul, zaloha) "
            "values ('K7', 'U', 'Stan', 300, '', 12, 'KEMP', 200), "
            "('K7', 'M', 'Poplatek', 40, '', 12, 'KEMP', 200)"));
        TForm1& f = startWith();
        if (bill.isEmpty()) {
            openRoomOf(f, room);
        } else {
            f.ExrxDBGrid1->setCurrentIndex(
                f.msvyuc->index(f.msvyuc->find(QStringLiteral("cislouctu"), bill), 0));
            f.suitempExrxDBGrid1DblClick();
        }
        const int rows = f.msprac->rowCount();
        if (deleteFirst) {
            f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 0));
            prompter_.expectMessages(1, 1);
            // The deletion goes through the navigator's own button, and afterwards no grid row is
            // current.
            f.suiDBNavigator1->button(Navigator::Delete)->click();
        } else {
            f.ExRxDBGrid3->setCurrentIndex({});
        }
        QVERIFY(!f.ExRxDBGrid3->currentIndex().isValid());
        const QStringList shown = expected.split(u'|');
        modal_.actions.enqueue([&](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            QCOMPARE(form.suiDBEdit2->text(), shown[0]);
            QCOMPARE(form.suiDBEdit1->text(), shown[1]);
            QCOMPARE(form.suiDBEdit11->text(), shown[2]);
            chooseType(form, QStringLiteral("S"));
            form.suiDBEdit9->setText(QStringLiteral("Půjčení kola"));
            form.suiButton1->click();
        });
        f.suiDBNavigator1->button(Navigator::Insert)->click();
        // Room 101, for example, has 3 rows; one is deleted and one added, leaving 3.
        QCOMPARE(f.msprac->rowCount(), rows - (deleteFirst ? 1 : 0) + 1);
        QCOMPARE(
            work(QStringLiteral("select concat_ws('|', pokoj, cislouctu, cisloz, modul, zaloha, puvodni) "
                                "from %1 where text = 'Půjčení kola'"))
                .toString(),
            expected);
        QCOMPARE(workspace::billModule(*ws_), shown[3]);
    }

    // The operation behind "nový", without a window: the opened bill's
    // values, overlaid with the given ones; what cannot be stored is refused
    // whole, and the table keeps what it had.
    void chargeWithoutAWindow_data() {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("refusal");
        const QString emoji = QString::fromUtf8("K\xC3\xA1va \xF0\x9F\x98\x80");
        // The upper-case key "TEXT" still sets the text, and 45.0 is stored as 45.
        QTest::newRow("stored") << QVariantMap{{"typ", "R"}, {"TEXT", "Káva"}, {"celkem", 45.0}} << "";
        QTest::newRow("emoji") << QVariantMap{{"typ", "R"}, {"text", emoji}}
                               << "Pole \"Text\" obsahuje znak \"\U0001F600\" (U+1F600), který nelze uložit "
                                  "(databáze ukládá texty v kódování Windows-1250). Znak odstraňte nebo "
                                  "nahraďte jiným.";
        QTest::newRow("Cyrillic room")
            << QVariantMap{{"typ", "R"}, {"text", "Káva"}, {"pokoj", "Ж1"}}
            << "Pole \"Číslo pokoje\" obsahuje znak \"Ж\" (U+0416), který nelze uložit "
               "(databáze ukládá texty v kódování Windows-1250). Znak odstraňte nebo "
               "nahraďte jiným.";
        // 51 characters against a limit of 50.
        QTest::newRow("text too long") << QVariantMap{{"typ", "R"}, {"text", QString(51, u'ř')}}
                                       << "Pole \"Text\" může mít nejvýše 50 znaků (zapsáno 51).";
        QTest::newRow("no type") << QVariantMap{{"text", "Káva"}} << "Není TYP služby nebo TEXT! Nutné!";
        QTest::newRow("not one of the five")
            << QVariantMap{{"typ", "Q"}, {"text", "Káva"}} << "Typ jen R, S, P, U, M!";
    }
    void chargeWithoutAWindow() {
        QFETCH(QVariantMap, values);
        QFETCH(QString, refusal);
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("101"));
        f.ExRxDBGrid3->setCurrentIndex({});
        // The defaults come from the opened bill even though no grid row is current.
        const QVariantMap defaults = workspace::newChargeDefaults(*ws_);
        QCOMPARE(defaults.value(QStringLiteral("pokoj")).toString(), QStringLiteral("101"));
        QCOMPARE(defaults.value(QStringLiteral("puvodni")).toString(), QStringLiteral("N"));
        if (refusal.isEmpty()) {
            // insertCharge returns the new row's prac_id, used here to read it back.
            const qint64 key = workspace::insertCharge(*ws_, values);
            QCOMPARE(
                work(QStringLiteral("select concat_ws('|', pokoj, cisloz, modul, zaloha, puvodni, typ, text, "
                                    "celkem) from %1 where prac_id = ") +
                     QString::number(key))
                    .toString(),
                QStringLiteral("101|7|HOTEL|500|N|R|Káva|45"));
        } else {
            try {
                workspace::insertCharge(*ws_, values);
                QFAIL("the charge was stored");
            } catch (const InputError& e) {
                QCOMPARE(e.text(), refusal);
            }
            // A refused charge leaves the working table at room 101's three rows.
            QCOMPARE(work(QStringLiteral("select count(*) from %1")).toInt(), 3);
        }
    }

    // A bill saved and read back: its new charges take what was saved.
    void rememberingTheSavedBill() {
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("102")); // no guest number
        // Room 102's missing guest number defaults to 0.0, a double.
        QCOMPARE(workspace::newChargeDefaults(*ws_).value(QStringLiteral("cisloz")), QVariant(0.0));
        // The working table is changed directly; rememberOpened reads it again so that the
        // defaults follow the saved bill.
        work(QStringLiteral("update %1 set cislouctu = '26009009', cisloz = 12"));
        workspace::rememberOpened(*ws_);
        const QVariantMap defaults = workspace::newChargeDefaults(*ws_);
        QCOMPARE(defaults.value(QStringLiteral("cislouctu")).toString(), QStringLiteral("26009009"));
        QCOMPARE(defaults.value(QStringLiteral("cisloz")).toDouble(), 12.0);
        QCOMPARE(defaults.value(QStringLiteral("pokoj")).toString(), QStringLiteral("102"));
        QCOMPARE(workspace::billModule(*ws_), QStringLiteral("HOTEL"));
    }

    // A text the tables cannot hold is named before the form closes: the
    // form stays open with what was typed, and the working table keeps what
    // it had (no blank row, no half-written one).
    void textOutsideTheCodePage_data() {
        QTest::addColumn<bool>("newCharge");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("code");
        QTest::newRow("emoji in a new charge") << true << QString::fromUtf8("Pivo \xF0\x9F\x8D\xBA")
                                               << QString::fromUtf8("\xF0\x9F\x8D\xBA") << "1F37A";
        QTest::newRow("Cyrillic in a new charge") << true << "Борщ"
                                                  << "Б"
                                                  << "0411";
        // An invisible right-to-left mark at the end of an existing charge's text.
        QTest::newRow("right-to-left mark in a charge")
            << false << QStringLiteral("Minibar\u200F") << QStringLiteral("\u200F") << "200F";
    }
    void textOutsideTheCodePage() {
        QFETCH(bool, newCharge);
        QFETCH(QString, typed);
        QFETCH(QString, character);
        QFETCH(QString, code);
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("102"));
        // The price per night is emptied so showing the form works nothing out from the stay
        // strip.
        f.MaskEdit1->clear();
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 0));
        // Set by the dialog action, this proves the action ran and its checks were reached.
        bool checked = false;
        prompter_.expectMessages(1);
        modal_.actions.enqueue([&](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            chooseType(form, QStringLiteral("R"));
            form.suiDBEdit9->setText(typed);
            form.suiButton1->click();
            QVERIFY(form.isVisible());
            QCOMPARE(form.suiDBEdit9->text(), typed);
            const Message& m = prompter_.messages.last();
            QCOMPARE(m.text, QStringLiteral("Pole \"Text\" obsahuje znak \"") + character +
                                 QStringLiteral("\" (U+") + code +
                                 QStringLiteral("), který nelze uložit (databáze ukládá texty v kódování "
                                                "Windows-1250). Znak odstraňte nebo nahraďte jiným."));
            QCOMPARE(m.caption, QStringLiteral("Hotel - úprava záznamu"));
            QCOMPARE(m.icon, MessageIcon::Stop);
            QCOMPARE(m.buttons, (QList<MessageButton>{{QStringLiteral("OK"), 1}}));
            // While the form is open the working table still holds only "SMinibar": no blank new
            // row and no half-written change.
            QCOMPARE(work(QStringLiteral("select group_concat(concat(typ, text)) from %1")).toString(),
                     QStringLiteral("SMinibar"));
            checked = true;
            form.suiButton3->click();
        });
        // Through the window's own buttons and grid, as the clerk works.
        if (newCharge)
            f.suiDBNavigator1->button(Navigator::Insert)->click();
        else
            Q_EMIT f.ExRxDBGrid3->doubleClicked(f.ExRxDBGrid3->currentIndex());
        QVERIFY(checked);
        QCOMPARE(work(QStringLiteral("select group_concat(concat(typ, text)) from %1")).toString(),
                 QStringLiteral("SMinibar"));
        // After "Zpět" the grid still shows its single row.
        QCOMPARE(f.msprac->rowCount(), 1);
    }

    // The server refuses the write after "Zapsat": the clerk reads why, the
    // form stays open with what was typed, no row is left behind; once the
    // server takes it, the same "Zapsat" stores it.
    void refusedWriteKeepsTheForm_data() {
        QTest::addColumn<bool>("newCharge");
        QTest::newRow("new charge") << true;
        QTest::newRow("existing charge") << false;
    }
    void refusedWriteKeepsTheForm() {
        QFETCH(bool, newCharge);
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("102"));
        f.MaskEdit1->clear();
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 0));
        // The trigger sits on the working table, before insert for a new charge and before update
        // for an edit. Signalling SQLSTATE 45000 makes the server refuse the write with the given
        // text.
        const QString trigger =
            QStringLiteral("create trigger refuse_write before %1 on `%2` for each row "
                           "signal sqlstate '45000' set message_text = 'Zapis odmitnut'")
                .arg(newCharge ? QStringLiteral("insert") : QStringLiteral("update"), ws_->bill.pracTab);
        bool checked = false;
        prompter_.expectMessages(1);
        modal_.actions.enqueue([&](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            testdb::exec(trigger); // after the form has shown (and stored) the row
            chooseType(form, QStringLiteral("P"));
            form.suiDBEdit9->setText(QStringLiteral("Pohlednice"));
            form.suiDBEdit7->setText(QStringLiteral("25"));
            form.suiButton1->click();
            QVERIFY(form.isVisible());
            QVERIFY2(
                prompter_.messages.last().text.startsWith(QStringLiteral("Chyba při práci s databází:\n")),
                qPrintable(prompter_.messages.last().text));
            QVERIFY(prompter_.messages.last().text.contains(QStringLiteral("Zapis odmitnut")));
            QCOMPARE(form.suiDBEdit9->text(), QStringLiteral("Pohlednice"));
            QCOMPARE(form.suiDBComboBox1->currentText(), QStringLiteral("P recepční prodej"));
            QCOMPARE(work(QStringLiteral("select group_concat(concat(typ, text)) from %1")).toString(),
                     QStringLiteral("SMinibar"));
            // Once the trigger is dropped, the same "Zapsat" stores the row and closes the form.
            testdb::exec(QStringLiteral("drop trigger refuse_write"));
            form.suiButton1->click();
            QVERIFY(!form.isVisible());
            checked = true;
        });
        if (newCharge)
            f.suiDBNavigator1Insert();
        else
            f.ExRxDBGrid3DblClick();
        QVERIFY(checked);
        // A new charge adds "PPohlednice 25" after the untouched "SMinibar 0", ordered by prac_id;
        // an edit replaces the one row.
        QCOMPARE(work(QStringLiteral(
                          "select group_concat(concat(typ, text, ' ', celkem_0) order by prac_id) from %1"))
                     .toString(),
                 newCharge ? QStringLiteral("SMinibar 0,PPohlednice 25") : QStringLiteral("PPohlednice 25"));
    }

    // The type list offers the five types and takes nothing typed; a row
    // with another letter shows it, but the form does not store it.
    void typeListTakesOnlyTheFive() {
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("102"));
        f.MaskEdit1->clear();
        // Type Q is not one of the five; the grid model is reloaded so that it shows it.
        work(QStringLiteral("update %1 set typ = 'Q'"));
        f.msprac->reload(ws_->mshotel, ws_->bill.pracTab);
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 0));
        bool checked = false;
        prompter_.expectMessages(1);
        modal_.actions.enqueue([&](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            activate(form);
            QComboBox* list = form.suiDBComboBox1;
            QVERIFY(!list->isEditable());
            QStringList items;
            for (int i = 0; i < 5; ++i)
                items << list->itemText(i);
            QCOMPARE(items, (QStringList{QStringLiteral("U ubytování"), QStringLiteral("S služby"),
                                         QStringLiteral("P recepční prodej"), QStringLiteral("R restaurace"),
                                         QStringLiteral("M místní poplatky")}));
            // Q is shown as the current text, but its list item is disabled, so it cannot be
            // picked again.
            QCOMPARE(list->currentText(), QStringLiteral("Q"));
            QVERIFY(
                !(list->model()->flags(list->model()->index(list->currentIndex(), 0)) & Qt::ItemIsEnabled));
            QCOMPARE(work(QStringLiteral("select typ from %1")).toString(),
                     QStringLiteral("Q")); // shown, kept
            list->setFocus();
            // The list is not editable, so typing "X" changes nothing.
            QTest::keyClicks(list, QStringLiteral("X"));
            QCOMPARE(list->currentText(), QStringLiteral("Q"));
            form.suiButton1->click();
            QVERIFY(form.isVisible());
            // "Zapsat" with Q is refused and the form stays open; choosing M then stores.
            QCOMPARE(prompter_.messages.last().text, QStringLiteral("Typ jen R, S, P, U, M!"));
            QCOMPARE(prompter_.messages.last().caption, QStringLiteral("Hotel - úprava záznamu"));
            chooseType(form, QStringLiteral("M"));
            form.suiButton1->click();
            QVERIFY(!form.isVisible());
            checked = true;
        });
        f.ExRxDBGrid3DblClick();
        QVERIFY(checked);
        QCOMPARE(work(QStringLiteral("select typ from %1")).toString(), QStringLiteral("M"));

        // The next row shown offers the five again.
        modal_.actions.enqueue([&](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            QCOMPARE(form.suiDBComboBox1->count(), 5);
            QCOMPARE(form.suiDBComboBox1->currentText(), QStringLiteral("M místní poplatky"));
            form.suiButton3->click();
        });
        f.ExRxDBGrid3DblClick();
    }

    void deleteAnsweredZpet() {
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("101"));
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 0));
        // expectMessages(1, 2) answers the question with value 2, "Zpět", so no row is deleted.
        prompter_.expectMessages(1, 2);
        f.suiDBNavigator1Delete();
        const Message& m = prompter_.messages.last();
        QCOMPARE(m.text, QStringLiteral("Opravdu smazat vybraný záznam?"));
        QCOMPARE(m.caption, QStringLiteral("Hotel"));
        QCOMPARE(m.icon, MessageIcon::Question);
        QCOMPARE(m.buttons, (QList<MessageButton>{{QStringLiteral("OK"), 1}, {QStringLiteral("Zpět"), 2}}));
        QCOMPARE(f.msprac->rowCount(), 3);
    }

    // Leaving the TYP column of a row.
    void leavingTheTypColumn_data() {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<double>("celkem");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("message");
        // Worked rows: 01.03 to 05.03 is four nights at 800, so 3200. Dates the other way round
        // give the same 3200. An existing 120 is kept. A missing first day, a missing price or
        // type R leave 0. Type X gives a message. "8OO", written with letters O, is no number.
        QTest::newRow("accommodation priced") << "U" << 0.0 << "01.03.2026"
                                              << "05.03.2026"
                                              << "800" << 3200.0 << "";
        QTest::newRow("dates the other way") << "U" << 0.0 << "05.03.2026"
                                             << "01.03.2026"
                                             << "800" << 3200.0 << "";
        QTest::newRow("already priced") << "U" << 120.0 << "01.03.2026"
                                        << "05.03.2026"
                                        << "800" << 120.0 << "";
        QTest::newRow("no first day") << "U" << 0.0 << ""
                                      << "05.03.2026"
                                      << "800" << 0.0 << "";
        QTest::newRow("no price") << "U" << 0.0 << "01.03.2026"
                                  << "05.03.2026"
                                  << "" << 0.0 << "";
        QTest::newRow("another type") << "R" << 0.0 << "01.03.2026"
                                      << "05.03.2026"
                                      << "800" << 0.0 << "";
        QTest::newRow("not a type") << "X" << 0.0 << "01.03.2026"
                                    << "05.03.2026"
                                    << "800" << 0.0 << "Typ jen R, S, P, U, M!";
        QTest::newRow("price not a number")
            << "U" << 0.0 << "01.03.2026"
            << "05.03.2026"
            << "8OO" << 0.0 << "Cena za noc \"8OO\" není číslo. Zapište ji číslicemi, desetinnou tečkou.";
    }
    void leavingTheTypColumn() {
        QFETCH(QString, typ);
        QFETCH(double, celkem);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, price);
        QFETCH(double, expected);
        QFETCH(QString, message);
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("102"));
        // Type and amount are written straight into row 0 of the model, as if typed in the grid.
        f.msprac->writeRow(0, {{QStringLiteral("typ"), typ}, {QStringLiteral("celkem"), celkem}});
        f.DateEdit1->setText(from);
        f.DateEdit2->setText(to);
        f.MaskEdit1->setText(price);
        if (!message.isEmpty())
            prompter_.expectMessages(1);
        // The current cell moves from column 2 to column 1, which leaves column 2 and runs its
        // leave handling.
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 2));
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 1)); // the clerk moves on
        QCOMPARE(f.msprac->value(0, QStringLiteral("celkem")).toDouble(), expected);
        QCOMPARE(work(QStringLiteral("select celkem from %1")).toDouble(), expected);
        // When an amount was worked out, the row's text becomes "Ubytování".
        if (expected != celkem)
            QCOMPARE(f.msprac->value(0, QStringLiteral("text")).toString(), QStringLiteral("Ubytování"));
        if (!message.isEmpty())
            QCOMPARE(prompter_.messages.last().text, message);
        // The typed type stays in the row even when it was refused.
        QCOMPARE(f.msprac->value(0, QStringLiteral("typ")).toString(), typ);
    }

    // The detail form works out the VAT and the total as the clerk leaves
    // each box; "Zapsat" stores it all.
    void detailComputations() {
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("102"));
        f.MaskEdit1->clear();
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 0));
        modal_.actions.enqueue([this](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            activate(form);
            QCOMPARE(form.windowTitle(), QStringLiteral("Hotel - detail účtu"));
            // The stay field is enabled only for type U, and Minibar is type S.
            QVERIFY(!form.suidbedit12->isEnabled()); // stay only for "U"
            // The form shows the VAT rates 5 and 22.
            QCOMPARE(form.suiNumberEdit1->text(), QStringLiteral("5"));
            QCOMPARE(form.suiNumberEdit2->text(), QStringLiteral("22"));
            // 1050 including 5 % VAT: 1050 − 1050 / 1.05 = 50.00.
            form.suiDBEdit3->setText(QStringLiteral("1050"));
            leave(form.suiDBEdit3, form.suiDBEdit5);
            QCOMPARE(form.suiDBEdit4->text(), QStringLiteral("50.00"));
            // 1220 including 22 % VAT: 1220 − 1220 / 1.22 = 220.00.
            form.suiDBEdit5->setText(QStringLiteral("1220"));
            leave(form.suiDBEdit5, form.suiDBEdit7);
            QCOMPARE(form.suiDBEdit6->text(), QStringLiteral("220.00"));
            // 30 carries no VAT; the total is 1050 + 1220 + 30 = 2300.00.
            form.suiDBEdit7->setText(QStringLiteral("30"));
            leave(form.suiDBEdit7, form.suiDBEdit9);
            QCOMPARE(form.suiDBEdit15->text(), QStringLiteral("2300.00"));
            // Clearing the rate leaves the VAT and recomputes only the total.
            form.suiNumberEdit1->clear();
            form.suiDBEdit3->setText(QStringLiteral("1000"));
            leave(form.suiNumberEdit1, form.suiDBEdit9);
            QCOMPARE(form.suiDBEdit4->text(), QStringLiteral("50.00"));
            // With the rate empty, the VAT stays 50.00 and the total is 1000 + 1220 + 30 =
            // 2250.00.
            QCOMPARE(form.suiDBEdit15->text(), QStringLiteral("2250.00"));
            form.suiNumberEdit1->setText(QStringLiteral("5"));
            // Choosing U enables the stay field, and going back to R disables it again.
            chooseType(form, QStringLiteral("U"));
            leave(form.suiDBComboBox1, form.suiDBEdit9);
            QVERIFY(form.suidbedit12->isEnabled());
            chooseType(form, QStringLiteral("R"));
            leave(form.suiDBComboBox1, form.suiDBEdit9);
            QCOMPARE(form.suiDBComboBox1->currentText(), QStringLiteral("R restaurace"));
            QVERIFY(!form.suidbedit12->isEnabled());
            // The calculator of the tools panel, as a dialog of its own.
            QString calculatorTitle;
            // The calculator is a second modal dialog, so its action is queued from inside the
            // running one before suiButton2 opens it.
            modal_.actions.enqueue([&](QDialog& c) {
                calculatorTitle = c.windowTitle();
                QVERIFY(c.findChild<Calculator*>());
                c.reject();
            });
            form.suiButton2->click();
            QCOMPARE(calculatorTitle, QStringLiteral("Kalkulačka"));
            form.suiButton1->click();
        });
        f.ExRxDBGrid3DblClick();
        // The stored row holds what the form worked out: 1000 at 5 % with VAT 50, 1220 at the
        // second rate with VAT 220, 30 without VAT, and 2250 in all.
        QCOMPARE(
            work(QStringLiteral("select concat(typ, ' ', celkem_5, ' ', dan_5, ' ', celkem_23, ' ', dan_23, "
                                "' ', celkem_0, ' ', celkem) from %1"))
                .toString(),
            QStringLiteral("R 1000 50 1220 220 30 2250"));
        QCOMPARE(f.LMDLabelFill1->text(), QStringLiteral("2250.00 Kč"));
        // The rate typed on the form is saved to the own settings file under the Tdetail section.
        QCOMPARE(ProfileFile(ws_->ownSettingsPath())
                     .readString(QStringLiteral("Tdetail"), QStringLiteral("suiNumberEdit1_Text"), {}),
                 QStringLiteral("5"));
    }

    // An accommodation row of a saved bill: the price of the strip and the
    // recalculation on showing are stored, but "Zapsat" is not offered.
    void savedBillRowIsLookedAtOnly() {
        TForm1& f = startWith();
        f.ExrxDBGrid1->setCurrentIndex(
            f.msvyuc->index(f.msvyuc->find(QStringLiteral("cislouctu"), QStringLiteral("26001001")), 0));
        f.suitempExrxDBGrid1DblClick();
        // A new price of 350 over the saved stay of 05.01 to 08.01 is three nights, so 1050, with
        // VAT 50 at 5 %.
        f.MaskEdit1->setText(QStringLiteral("350"));
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 0));
        modal_.actions.enqueue([](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            // Tag is 9 while the saved bill's row is shown and back to 0 once the form closes.
            QCOMPARE(form.Tag, 9);
            QVERIFY(!form.suiButton1->isEnabled());
            QVERIFY(form.suidbedit12->isEnabled());
            QCOMPARE(form.suiDBEdit3->text(), QStringLiteral("1050")); // 3 nights at 350
            QCOMPARE(form.suiDBEdit4->text(), QStringLiteral("50.00"));
            form.suiDBEdit9->setText(QStringLiteral("not kept"));
            form.suiButton3->click();
        });
        f.ExRxDBGrid3DblClick();
        // The strip's price and the recalculation are stored even though the form was left by
        // "Zpět"; the text typed into it is not.
        QCOMPARE(work(QStringLiteral("select concat(celkem_5, ' ', dan_5, ' ', zapokoj, ' ', text) from %1 "
                                     "where typ = 'U'"))
                     .toString(),
                 QStringLiteral("1050 50 350 Ubytování"));
        QCOMPARE(detail_->Tag, 0);
    }

    // What the form cannot store is named, and nothing is written.
    void detailRefusesWhatDoesNotFit_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no text") << "suiDBEdit9"
                                 << ""
                                 << "Není TYP služby nebo TEXT! Nutné!";
        QTest::newRow("text too long")
            << "suiDBEdit9" << QString(60, u'x') << "Pole \"Text\" může mít nejvýše 50 znaků (zapsáno 60).";
        QTest::newRow("letters in an amount")
            << "suiDBEdit7"
            << "třicet"
            << "Pole \"Celkem bez DPH\" musí obsahovat číslo (desetinná tečka).";
    }
    void detailRefusesWhatDoesNotFit() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("102"));
        f.MaskEdit1->clear();
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 0));
        prompter_.expectMessages(1);
        modal_.actions.enqueue([&](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            // The box is found by its object name, so each data row names the field it fills.
            d.findChild<QLineEdit*>(field)->setText(value);
            form.suiButton1->click();
            QVERIFY(form.isVisible()); // stays open
            QCOMPARE(prompter_.messages.last().text, message);
            QCOMPARE(prompter_.messages.last().caption, QStringLiteral("Hotel - úprava záznamu"));
            form.suiButton3->click();
        });
        f.ExRxDBGrid3DblClick();
        // A refused form writes nothing, and the row keeps its text and 0.
        QCOMPARE(work(QStringLiteral("select concat(text, ' ', celkem_0) from %1")).toString(),
                 QStringLiteral("Minibar 0"));
    }

    // A stay whose last day is before its first gives no negative amount.
    void reversedStayInTheDetailForm() {
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("101"));
        f.MaskEdit1->clear();
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 0));
        prompter_.expectMessages(1);
        modal_.actions.enqueue([](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            activate(form);
            // 20.02.2026 lies before the stay's first day, 01.03.2026.
            form.suidbedit13->setDate(QDate(2026, 2, 20));
            leave(form.suidbedit13, form.suiDBEdit9);
            form.suiButton1->click();
        });
        f.ExRxDBGrid3DblClick();
        QCOMPARE(prompter_.messages.last().text,
                 QStringLiteral("Datum do je před datem od! Částka za ubytování se nezměnila."));
        QVERIFY(work(QStringLiteral("select celkem_5 from %1 where typ = 'U'")).toDouble() >= 0);
        // The amount stays the loaded 2400.
        QCOMPARE(work(QStringLiteral("select celkem_5 from %1 where typ = 'U'")).toDouble(), 2400.0);
    }

    // A price per night that is no number keeps the form shut.
    void priceThatIsNoNumber() {
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("101"));
        f.MaskEdit1->setText(QStringLiteral("osm set"));
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 0));
        prompter_.expectMessages(1);
        // The signal is called like a function, which in Qt emits it just as Q_EMIT does.
        f.ExRxDBGrid3->doubleClicked(f.ExRxDBGrid3->currentIndex());
        QVERIFY(
            prompter_.messages.last().text.startsWith(QStringLiteral("Cena za noc \"osm set\" není číslo.")));
        // The form is never shown, the refusal comes first, and the stored price per night stays
        // 800.
        QVERIFY(modal_.shown.isEmpty());
        QCOMPARE(work(QStringLiteral("select zapokoj from %1 where typ = 'U'")).toDouble(), 800.0);
    }

    // Two identical charges: the one edited changes alone; the plate list of
    // 30 characters is never cut.
    void oneOfTwoIdenticalRows() {
        // Rows 1 and 2 are both "Snídaně" at 150, so editing row 2 must change only that row, as
        // the order by prac_id shows.
        TForm1& f = startWith();
        openRoomOf(f, QStringLiteral("101"));
        f.MaskEdit1->clear();
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(2, 0));
        modal_.actions.enqueue([](QDialog& d) {
            auto& form = static_cast<Tdetail&>(d);
            form.suiDBEdit9->setText(QStringLiteral("Snídaně s sebou"));
            form.suiButton1->click();
        });
        f.ExRxDBGrid3DblClick();
        QCOMPARE(work(QStringLiteral("select group_concat(text order by prac_id separator '|') from %1"))
                     .toString(),
                 QStringLiteral("Ubytování|Snídaně|Snídaně s sebou"));

        // Saving the accommodation row must keep its plate list in regz exactly as loaded.
        f.ExRxDBGrid3->setCurrentIndex(f.msprac->index(0, 0));
        modal_.actions.enqueue([](QDialog& d) { static_cast<Tdetail&>(d).suiButton1->click(); });
        f.ExRxDBGrid3DblClick();
        QCOMPARE(work(QStringLiteral("select regz from %1 where typ = 'U'")).toString(),
                 QStringLiteral("1A2 3456,2B3 4567,3C4 5678,99"));
    }
};

QTEST_MAIN(TestWorkspace)
#include "tst_workspace.moc"
