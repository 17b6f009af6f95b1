// The main window through its widgets: overviews, "Do faktury", the start
// arguments, resizing, calendars, search, help and the about page.
#include "app/AboutTexts.h"
#include "app/BusyScope.h"
#include "app/OverviewModel.h"
#include "app/ToolsPanel.h"
#include "app/Version.h"
#include "app/sport.h"
#include "db/DbError.h"
#include "station/Workstation.h"
#include "tests/support/GuiTestBase.h"
#include "widgets/Calculator.h"
#include "widgets/CaptionPanel.h"
#include "widgets/PictureBox.h"
#include "widgets/SidePanel.h"
#include "workspace/Opening.h"
#include "workspace/WorkTableModel.h"

#include "platform/QtPrompter.h"
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>

// Qt Test runs initTestCase once, then init, each private slot and cleanup for every test function
// and every data row. Each test therefore starts on the freshly seeded hotel data below, with the
// fake prompter, clock and system shared through GuiTestBase.
class TestMainWindow : public QObject, public GuiTestBase {
    Q_OBJECT

    QStringList billNumbers() const {
        // Collects the bill numbers in the model's row order, so a comparison checks both the rows
        // shown and how they are sorted.
        QStringList numbers;
        for (int r = 0; r < form_->msvyuc->rowCount(); ++r)
            numbers << form_->msvyuc->text(r, QStringLiteral("cislouctu"));
        return numbers;
    }
    // The row of the grid's current index. It is -1 when no index is current, because an invalid
    // QModelIndex reports row -1.
    int currentBill() const { return form_->ExrxDBGrid1->currentIndex().row(); }
    // Clicks the centre of the row's first cell with Ctrl held. In the tests below a second Ctrl
    // click on the same row deselects it.
    void ctrlClickBill(int row) {
        QTableView* grid = form_->ExrxDBGrid1;
        // Uses msvyuc's own index as the grid's index, so this holds only while the grid shows
        // msvyuc directly. The row must also be in view, or the click lands outside the viewport.
        const QRect cell = grid->visualRect(form_->msvyuc->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    }
    // Holds only while a message has been recorded. QList::last on an empty list is undefined, and
    // the returned reference should not be kept past the next recorded message, because appending
    // can reallocate the list.
    const Message& lastMessage() const { return prompter_.messages.last(); }
    // The current row of a grid lies wholly inside what the grid shows.
    static bool currentRowInSight(QTableView* grid) {
        // visualRect and the viewport's rect() share viewport coordinates, so a cell clipped at
        // the top or bottom fails the test.
        const QRect cell = grid->visualRect(grid->currentIndex());
        // The validity check matters: an invalid current index has an empty rectangle and must not
        // count as in sight.
        return grid->currentIndex().isValid() && grid->viewport()->rect().contains(cell);
    }

private Q_SLOTS:
    void initTestCase() { enterProgramFolder(); }
    // Runs before every test function and before each of its data rows, so no test sees another
    // test's changes to the database.
    void init() {
        freshWorkstation();
        testdb::resetHotel();
        // Six saved bills over four dates: 26001001 has two charges, 100 and 50. A non-empty ico
        // marks a company bill, and poradovec with cfakt marks one already invoiced (26001002).
        // The empty cislouctu rows are open charges: room 201 twice (412.5 + 100) and K12 once,
        // with a company number. 00123 is a short number, so it sorts first as text.
        testdb::exec(QStringLiteral(
            "insert into re_zkasy (pokoj, cislouctu, datumuctu, cisloz, celkem, ico, poradovec, cfakt) "
            "values "
            "('105', '26002001', '2026-03-02', 5, 100, '', 0, null),"
            "('101', '26001001', '2026-03-03', 1, 100, '', 0, null),"
            "('101', '26001001', '2026-03-03', 1, 50, '', 0, null),"
            "('102', '26001002', '2026-03-03', 2, 200, '12345678', 1, '20260001'),"
            "('103', '26001003', '2026-03-03', 3, 300, '87654321', 0, null),"
            "('104', '00123', '2026-03-04', 4, 10, '', 0, null),"
            "('106', '25999001', '2026-03-05', 6, 20, '', 0, null),"
            "('201', '', null, null, 412.5, '', 0, null), ('201', '', null, null, 100, '', 0, null),"
            "('K12', '', null, null, 900, '11111111', 0, null)"));
        writeOwnSettings();
    }
    void cleanup() { finishTest(); }

    void overviewsAfterStart() {
        TForm1& f = start();
        // Bills by date, then number; the last row is current.
        QCOMPARE(billNumbers(), (QStringList{QStringLiteral("26002001"), QStringLiteral("26001001"),
                                             QStringLiteral("26001002"), QStringLiteral("26001003"),
                                             QStringLiteral("00123"), QStringLiteral("25999001")}));
        // Five is the last of the six bills, which makes the newest bill the current one.
        QCOMPARE(currentBill(), 5);
        const QHeaderView* header = f.ExrxDBGrid1->horizontalHeader();
        QStringList titles;
        // The titles are read from the model rather than the header view, so the check is on the
        // model's captions whatever the view draws.
        for (int c = 0; c < f.msvyuc->columnCount(); ++c)
            titles << f.msvyuc->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, (QStringList{QStringLiteral("Č. účtu"), QStringLiteral("Číslo"),
                                      QStringLiteral("Datum účtu"), QStringLiteral("A"), QStringLiteral("F"),
                                      QStringLiteral("Ve faktuře")}));
        QCOMPARE(header->sectionSize(0), 60);
        QCOMPARE(header->sectionSize(1), 40);
        QCOMPARE(f.msvyuc->data(f.msvyuc->index(1, 2), Qt::DisplayRole).toString(),
                 QStringLiteral("03.03.2026"));
        // Bill 26001001 is one row with celkem 150, the sum of its two charges of 100 and 50, so
        // the overview groups charges per bill.
        QCOMPARE(f.msvyuc->text(1, QStringLiteral("celkem")).toDouble(), 150.0);
        // Row 2 is 26001002, the company bill with poradovec 1. Columns A and F both show "F", and
        // column 5 shows its cfakt value.
        QCOMPARE(f.msvyuc->data(f.msvyuc->index(2, 3), Qt::DisplayRole).toString(), QStringLiteral("F"));
        QCOMPARE(f.msvyuc->data(f.msvyuc->index(2, 4), Qt::DisplayRole).toString(), QStringLiteral("F"));
        QCOMPARE(f.msvyuc->data(f.msvyuc->index(2, 5), Qt::DisplayRole).toString(),
                 QStringLiteral("20260001"));
        QCOMPARE(f.msvyuc->text(2, QStringLiteral("cisloz")), QStringLiteral("2"));

        // Rooms with open charges: amount "####0.00", count "##0".
        QCOMPARE(f.msnevyuc->rowCount(), 2);
        QCOMPARE(f.ExrxDBGrid2->currentIndex().row(), 1);
        QCOMPARE(f.ExrxDBGrid2->horizontalHeader()->sectionSize(0), 61);
        // Room 201's two open charges, 412.5 + 100, make 512.50 in the "####0.00" format, and the
        // count column shows 2.
        QCOMPARE(f.msnevyuc->data(f.msnevyuc->index(0, 1), Qt::DisplayRole).toString(),
                 QStringLiteral("512.50"));
        QCOMPARE(f.msnevyuc->data(f.msnevyuc->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("2"));
        // K12's open charge carries a company number, which shows as "F" in column 3.
        QCOMPARE(f.msnevyuc->data(f.msnevyuc->index(1, 3), Qt::DisplayRole).toString(), QStringLiteral("F"));

        // A click on a column title changes neither order nor rows.
        const QStringList before = billNumbers();
        // Clicks 5 pixels inside the second column's title, in the header viewport's coordinates.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(1) + 5, 5));
        QCOMPARE(billNumbers(), before);
        QCOMPARE(currentBill(), 5);
    }

    void doFakturyFollowsTheSelection() {
        TForm1& f = start();
        // At start the current bill is 25999001, which has no company, so "Do faktury" starts
        // hidden.
        QVERIFY(f.suiButton1->isHidden());
        f.ExrxDBGrid1->clearSelection();
        ctrlClickBill(1); // no company
        // Rows here: 0 is 26002001, 1 is 26001001, 2 is 26001002 (invoiced company) and 3 is
        // 26001003 (company, not yet invoiced).
        QVERIFY(f.suiButton1->isHidden());
        ctrlClickBill(2); // company, already invoiced
        QVERIFY(f.suiButton1->isHidden());
        ctrlClickBill(3); // company, not invoiced yet
        QVERIFY(!f.suiButton1->isHidden());
        QCOMPARE(currentBill(), 3); // the last selected row visited
        ctrlClickBill(3);           // taken out again
        QVERIFY(f.suiButton1->isHidden());

        // Only the invoiced company bill.
        f.ExrxDBGrid1->clearSelection();
        ctrlClickBill(2);
        QVERIFY(f.suiButton1->isHidden());
        // A click that leaves nothing selected changes nothing.
        f.ExrxDBGrid1->clearSelection();
        ctrlClickBill(3);
        // After clearSelection the button keeps the state it had before.
        QVERIFY(!f.suiButton1->isHidden());
        ctrlClickBill(3);
        // The second Ctrl click empties the selection, yet the button stays as the last non-empty
        // selection left it.
        QVERIFY(f.ExrxDBGrid1->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!f.suiButton1->isHidden());
    }

    void startWithHFoldsTheOpenRooms() {
        // "H" is passed as the start argument, as a room number would be below.
        TForm1& f = start(QStringLiteral("H"));
        QVERIFY(!f.splash());
        QVERIFY(f.LMDPanelFill2->isFolded());
        // QTRY_VERIFY polls the condition while processing events, up to its default timeout, so
        // the timed folding steps can finish.
        QTRY_VERIFY(f.LMDPanelFill2->isFoldDone()); // step by step, on a timer
        // Once folded, only the panel's caption strip remains.
        QCOMPARE(f.LMDPanelFill2->height(), f.LMDPanelFill2->captionHeight());
        QVERIFY(prompter_.messages.isEmpty());
    }

    // The room of the command line is opened at once: its charges in the
    // working grid, their total under it.
    void startForARoom() {
        TForm1& f = start(QStringLiteral("201"));
        QVERIFY(!f.splash());
        QVERIFY(prompter_.messages.isEmpty());
        // The open-rooms grid's current row is room 201's row.
        QCOMPARE(f.msnevyuc->text(f.ExrxDBGrid2->currentIndex().row(), QStringLiteral("pokoj")),
                 QStringLiteral("201"));
        QVERIFY(!f.LMDPanelFill2->isFolded());
        // Both of room 201's open charges are in the working grid, and 412.5 + 100 gives the
        // 512.50 Kč total under it.
        QCOMPARE(f.msprac->rowCount(), 2);
        QCOMPARE(f.ExRxDBGrid3->model()->data(f.ExRxDBGrid3->model()->index(0, 0)).toString(),
                 QStringLiteral("201"));
        QCOMPARE(f.LMDLabelFill1->text(), QStringLiteral("512.50 Kč"));
        // The working table named in ws_->bill.pracTab exists in the database and holds the same
        // two rows.
        QCOMPARE(testdb::scalar(QStringLiteral("select count(*) from ") + ws_->bill.pracTab).toInt(), 2);
        // The trace shows the statement with a placeholder for the room.
        QVERIFY(monitorText().contains(QStringLiteral("(select * From re_zkasy where pokoj = ? ")));
        QFile konv(file(QStringLiteral("konv.sql")));
        QVERIFY(konv.open(QIODevice::ReadOnly));
        // konv.sql holds the statement with the room quoted inline and CRLF line ends, byte for
        // byte.
        QCOMPARE(konv.readAll(), QByteArray("create table ") + ws_->bill.pracTab.toUtf8() +
                                     " (select * From re_zkasy where pokoj = \"201\"\r\n"
                                     "and ((cislouctu is null) or (length(cislouctu) = 0)))\r\n");
    }

    // Started for one room and closed without saving: that room's charges
    // loaded at the start go back, whatever was opened afterwards; other
    // rooms' charges stay.
    void closingHandsBackTheStartRoom_data() {
        QTest::addColumn<QString>("openedAfter");
        // An empty value means no second opening. "K12" goes through the open-rooms grid, and a
        // bill number through the saved-bills grid.
        QTest::newRow("nothing else opened") << "";
        QTest::newRow("another room opened") << "K12";
        QTest::newRow("a saved bill opened") << "26001001";
    }
    void closingHandsBackTheStartRoom() {
        QFETCH(QString, openedAfter);
        TForm1& f = start(QStringLiteral("201"));
        // Room 201 has two open charges, so two identifiers are remembered at the start.
        QCOMPARE(ws_->bill.startRoomIdents.size(), 2);
        if (openedAfter == QStringLiteral("K12")) {
            f.ExrxDBGrid2->setCurrentIndex(
                f.msnevyuc->index(f.msnevyuc->find(QStringLiteral("pokoj"), openedAfter), 0));
            // The room's row is made current before the double-click handler is called, because
            // the handler is invoked directly rather than by a mouse event.
            f.suitempExrxDBGrid2DblClick();
        } else if (!openedAfter.isEmpty()) {
            f.ExrxDBGrid1->setCurrentIndex(
                f.msvyuc->index(f.msvyuc->find(QStringLiteral("cislouctu"), openedAfter), 0));
            f.suitempExrxDBGrid1DblClick();
        }
        QVERIFY(f.msprac->rowCount() > 0);
        // The window closes without a save.
        f.close();
        // Counts a room's rows whose cislouctu is exactly the empty string. In SQL, = '' does not
        // match rows where cislouctu is null.
        auto open = [](const char* room) {
            return testdb::scalar(
                       QStringLiteral("select count(*) from re_zkasy where pokoj = '%1' and cislouctu = ''")
                           .arg(QLatin1String(room)))
                .toInt();
        };
        QCOMPARE(open("201"), 0);
        // In every data row, K12's single open charge still matches.
        QCOMPARE(open("K12"), 1);
        QVERIFY(!QFile::exists(file(QStringLiteral("hotovy.uce"))));
    }

    // A room number full of SQL is a value, not a statement: it finds no
    // room and changes nothing, at the start and in the opening's own
    // statement (which would load every open charge if it were pasted).
    void roomNumberIsNeverPartOfTheStatement() {
        // Double quotes close the quoted value if the text were pasted into a statement like the
        // one in konv.sql, so the added "or" would then match every row.
        const QString hostile = QStringLiteral("201\" or \"1\"=\"1");
        prompter_.expectMessages(1);
        TForm1& f = start(hostile);
        // The message shows the entered text unchanged, quotes included.
        QCOMPARE(lastMessage().text, QStringLiteral("Neznámé číslo pokoje! Pokoj: 201\" or \"1\"=\"1!"));
        QCOMPARE(f.msprac->rowCount(), 0);
        // Open charges still exist, so the empty working grid does not come from the data being
        // empty.
        QVERIFY(testdb::scalar(QStringLiteral("select count(*) from re_zkasy where cislouctu = ''")).toInt() >
                0);
        // Calls the opening directly, bypassing the start argument's room check, so the statement
        // itself is tested.
        workspace::openRoom(*ws_, hostile, clock_.now().date());
        QCOMPARE(testdb::scalar(QStringLiteral("select count(*) from ") + ws_->bill.pracTab).toInt(), 0);
        // The trace records the text after a "[", which differs from the statement form shown in
        // the trace in startForARoom.
        QVERIFY(monitorText().contains(QStringLiteral("[201\" or \"1\"=\"1")));
    }

    void startForAnUnknownRoom() {
        prompter_.expectMessages(1);
        TForm1& f = start(QStringLiteral("999"));
        QVERIFY(!f.splash());
        QCOMPARE(prompter_.messages.size(), 1);
        QCOMPARE(lastMessage().text, QStringLiteral("Neznámé číslo pokoje! Pokoj: 999!"));
        QCOMPARE(lastMessage().caption, QStringLiteral("Hotel - účtování"));
        QCOMPARE(lastMessage().icon, MessageIcon::Stop);
        // A single OK button, which returns 1.
        QCOMPARE(lastMessage().buttons, (QList<MessageButton>{{QStringLiteral("OK"), 1}}));
        // The unknown room ends neither the start nor the window.
        QVERIFY(f.isVisible());
    }

    void resizeRule_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest") << QSize(800, 520);
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("full HD") << QSize(1920, 1080);
    }
    void resizeRule() {
        QFETCH(QSize, size);
        TForm1& f = start();
        f.resize(size);
        // Lets the resize and its layout run before positions are read.
        QCoreApplication::processEvents();
        const int panel = f.LMDPanelFill4->content()->width();
        // The buttons are placed from the right edge leftwards. With a panel 1000 wide: LMDButton3
        // at 911, LMDButton4 at 881, suiButton4 at 801, LMDButton1 at 716 and LMDButton2 at 631.
        QCOMPARE(f.LMDButton3->x(), panel - 89);
        QCOMPARE(f.LMDButton4->x(), f.LMDButton3->x() - 30);
        QCOMPARE(f.suiButton4->x(), f.LMDButton4->x() - 80);
        QCOMPARE(f.LMDButton1->x(), f.suiButton4->x() - 85);
        QCOMPARE(f.LMDButton2->x(), f.LMDButton1->x() - 85);
        // The text column takes the grid's width less 280, so it grows and shrinks with the
        // window.
        QCOMPARE(f.textColumnWidth(), f.ExRxDBGrid3->width() - 280);
        // Nothing on the bottom panel overlaps, and all of it is inside.
        QList<QWidget*> row = {f.LMDLabelFill1, f.suiButton2, f.suiButton3, f.LMDButton2,
                               f.LMDButton1,    f.suiButton4, f.LMDButton4, f.LMDButton3};
        // The list runs left to right. QRect::right() is x + width - 1, so the strict comparison
        // allows touching but not overlapping.
        for (int i = 0; i + 1 < row.size(); ++i)
            QVERIFY2(row[i]->geometry().right() < row[i + 1]->x(), qPrintable(row[i]->objectName()));
        QVERIFY(f.LMDButton3->geometry().right() < panel);
    }

    void cannotBeSmallerThan800x520() {
        TForm1& f = start();
        QCOMPARE(f.minimumSize(), QSize(800, 520));
        // Asks for less than the minimum size, and Qt clamps the result to 800x520.
        f.resize(500, 300);
        QCOMPARE(f.size(), QSize(800, 520));
    }

    void placementIsKept() {
        {
            // The block ends the use of f before the form is destroyed and started again.
            TForm1& f = start();
            f.setGeometry(40, 50, 900, 600);
            f.close();
        }
        // Destroys the first window, so the geometry read back must come from what was stored when
        // it closed.
        form_.reset();
        TForm1& again = start();
        QCOMPARE(again.geometry(), QRect(40, 50, 900, 600));
    }

    // A placement saved on a screen that is gone, or larger than this one,
    // comes back onto the screen and within it.
    void placementComesBackOntoTheScreen_data() {
        QTest::addColumn<QRect>("saved");
        // Each saved rectangle lies wholly or partly outside a usual screen, or is larger than
        // one.
        QTest::newRow("far right and below") << QRect(5000, 4000, 900, 600);
        QTest::newRow("left of the screen") << QRect(-3000, 10, 900, 600);
        QTest::newRow("larger than the screen") << QRect(0, 0, 6000, 5000);
        QTest::newRow("partly below") << QRect(100, 1200, 900, 600);
    }
    void placementComesBackOntoTheScreen() {
        QFETCH(QRect, saved);
        writeOwnSettingsWithPlacement(saved);
        TForm1& f = start();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // availableGeometry leaves out taskbars and docks. frameGeometry includes the window's
        // frame, so the whole window, title bar included, must lie inside.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(f.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(f.frameGeometry().x())
                                                                    .arg(f.frameGeometry().y())
                                                                    .arg(f.frameGeometry().width())
                                                                    .arg(f.frameGeometry().height())));
    }

    // Whatever size the window takes, the newest bill stays in sight.
    void newestBillInSightAtEverySize_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest") << QSize(800, 520);
        QTest::newRow("middle") << QSize(1024, 700);
    }
    void newestBillInSightAtEverySize() {
        QFETCH(QSize, size);
        // seq_1_to_200 is a MariaDB sequence table of 1 to 200. It adds bills 27000001 to 27000200
        // dated 2027-01-01, after all the others, giving 206 rows. This makes the grid taller than
        // any window here.
        testdb::exec(QStringLiteral("insert into re_zkasy (pokoj, cislouctu, datumuctu, cisloz, celkem) "
                                    "select '301', 27000000 + seq, '2027-01-01', seq, 10 from seq_1_to_200"));
        writeOwnSettingsWithPlacement(QRect(QPoint(0, 0), size));
        TForm1& f = start();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(currentBill(), f.msvyuc->rowCount() - 1);
        QTRY_VERIFY(currentRowInSight(f.ExrxDBGrid1));
        // Widens by 100 and lowers by 100 without going below the minimum height of 520. So
        // 800x520 becomes 900x520, and 1024x700 becomes 1124x600.
        f.resize(size.width() + 100, size.height() - 100 < 520 ? 520 : size.height() - 100);
        QTRY_VERIFY(currentRowInSight(f.ExrxDBGrid1));
        f.resize(1200, 900);
        QTRY_VERIFY(currentRowInSight(f.ExrxDBGrid1));
    }

    void calendarFill_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QList<QDate>>("selected");
        QTest::addColumn<QStringList>("labels");
        // The three calendars show the given month and the two after it, each on the same day.
        // From November 2026 they run into January 2027.
        QTest::newRow("15 November") << QDate(2026, 11, 15)
                                     << QList<QDate>{QDate(2026, 11, 15), QDate(2026, 12, 15),
                                                     QDate(2027, 1, 15)}
                                     << QStringList{QStringLiteral("listopad 2026"),
                                                    QStringLiteral("prosinec 2026"),
                                                    QStringLiteral("leden 2027")};
        // From 31 January, February has no 31st and its calendar selects 1 February, while March
        // keeps the 31st.
        QTest::newRow("31 January") << QDate(2026, 1, 31)
                                    << QList<QDate>{QDate(2026, 1, 31), QDate(2026, 2, 1), QDate(2026, 3, 31)}
                                    << QStringList{QStringLiteral("leden 2026"), QStringLiteral("únor 2026"),
                                                   QStringLiteral("březen 2026")};
    }
    void calendarFill() {
        QFETCH(QDate, date);
        QFETCH(QList<QDate>, selected);
        QFETCH(QStringList, labels);
        TForm1& f = start();
        // Called directly with a date, not the clock's.
        f.NaplnKal(date);
        const QList<QCalendarWidget*> calendars{f.tools->mxcalendar1, f.tools->mxcalendar2,
                                                f.tools->mxcalendar3};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(calendars[i]->selectedDate(), selected[i]);
            // The shown month and year are checked, not only the selection, because a calendar can
            // select a date while showing another month.
            QCOMPARE(calendars[i]->monthShown(), selected[i].month());
            QCOMPARE(calendars[i]->yearShown(), selected[i].year());
        }
        QCOMPARE((QStringList{f.tools->Label2->text(), f.tools->Label3->text(), f.tools->Label4->text()}),
                 labels);
    }

    void calendarsShowTodayAtStart() {
        TForm1& f = start();
        // The fake clock of the test base stands at 3 March 2026.
        QCOMPARE(f.tools->mxcalendar1->selectedDate(), QDate(2026, 3, 3)); // the workstation's clock
    }

    void choosingADay() {
        TForm1& f = start();
        // The queued number is the value of the button the fake prompter reports as pressed,
        // matching the values in the buttons checked below.
        prompter_.answers.enqueue(2); // "Zpět"
        f.mxcalendar1DateClick(QDate(2026, 3, 3));
        QCOMPARE(lastMessage().text, QStringLiteral("Vybrat účty ze dne: 03.03.2026?"));
        QCOMPARE(lastMessage().caption, QStringLiteral("Účet / výběr podle data"));
        QCOMPARE(lastMessage().icon, MessageIcon::Question);
        QCOMPARE(lastMessage().buttons,
                 (QList<MessageButton>{{QStringLiteral("OK"), 1}, {QStringLiteral("Zpět"), 2}}));
        // Answering "Zpět" leaves all six bills in place.
        QCOMPARE(billNumbers().size(), 6);

        prompter_.answers.enqueue(1); // "OK"
        f.mxcalendar1DateClick(QDate(2026, 3, 3));
        // Only the three bills dated 3 March remain, still ordered by number, and the last of them
        // is current.
        QCOMPARE(billNumbers(), (QStringList{QStringLiteral("26001001"), QStringLiteral("26001002"),
                                             QStringLiteral("26001003")}));
        QCOMPARE(currentBill(), 2);

        // A click on a day of the calendar asks the same question.
        f.NaplnKal(QDate(2026, 3, 1));
        prompter_.answers.enqueue(2);
        const int asked = prompter_.messages.size();
        // Emitting the signal goes through the same connection a mouse click on a day would use.
        Q_EMIT f.tools->mxcalendar1->clicked(QDate(2026, 3, 4));
        QCOMPARE(prompter_.messages.size(), asked + 1);
        QCOMPARE(lastMessage().text, QStringLiteral("Vybrat účty ze dne: 04.03.2026?"));
    }

    void buttonDShowsAllBillsByNumber() {
        TForm1& f = start();
        prompter_.answers.enqueue(1);
        // Narrows the list to one day first, so the button has to widen it again.
        f.mxcalendar1DateClick(QDate(2026, 3, 3));
        f.NaplnKal(QDate(2025, 1, 31));
        f.tools->suiButton10->click();
        // Ordered by number as text, so "00123" comes first and "25999001" before "26001001",
        // whatever their dates.
        QCOMPARE(billNumbers(), (QStringList{QStringLiteral("00123"), QStringLiteral("25999001"),
                                             QStringLiteral("26001001"), QStringLiteral("26001002"),
                                             QStringLiteral("26001003"), QStringLiteral("26002001")}));
        QCOMPARE(currentBill(), 5);
        // The calendars return to the clock's date, though NaplnKal had just moved them to January
        // 2025.
        QCOMPARE(f.tools->mxcalendar1->selectedDate(), QDate(2026, 3, 3)); // the workstation's clock
        QCOMPARE(f.tools->Label2->text(), QStringLiteral("březen 2026"));
    }

    void searchingForABill() {
        TForm1& f = start();
        // The fake prompter takes text answers from this queue. std::nullopt below stands for a
        // cancelled input.
        prompter_.textAnswers.enqueue(QStringLiteral("26001002"));
        f.hledatet1Click();
        QCOMPARE(prompter_.textPrompts.last(), QStringLiteral("Vložte číslo účtu"));
        QCOMPARE(prompter_.textCaptions.last(), QStringLiteral("Vyúčtování"));
        // 26001002 is row 2 of the date-ordered list.
        QCOMPARE(currentBill(), 2);
        QVERIFY(prompter_.messages.isEmpty());

        // Searching matches the stored text exactly, so "123" does not find "00123".
        prompter_.textAnswers.enqueue(QStringLiteral("123")); // stored as 00123
        prompter_.expectMessages(1);
        f.hledatet1Click();
        QCOMPARE(lastMessage().text, QStringLiteral("Doklad nenalezen!"));
        QCOMPARE(lastMessage().caption, QStringLiteral("Hotel - účtování"));
        QCOMPARE(lastMessage().icon, MessageIcon::Stop);
        // A failed search leaves the current row where it was.
        QCOMPARE(currentBill(), 2);

        prompter_.textAnswers.enqueue(std::nullopt); // cancelled
        const int messages = prompter_.messages.size();
        f.hledatet1Click();
        // A cancelled input shows no message.
        QCOMPARE(prompter_.messages.size(), messages);

        // After a day has been chosen only that day's bills are searched.
        prompter_.answers.enqueue(1);
        f.mxcalendar1DateClick(QDate(2026, 3, 3));
        prompter_.textAnswers.enqueue(QStringLiteral("00123"));
        prompter_.expectMessages(1);
        f.hledatet1Click();
        // 00123 is dated 4 March, so after selecting 3 March it is outside the list being
        // searched.
        QCOMPARE(lastMessage().text, QStringLiteral("Doklad nenalezen!"));
    }

    void sidePanelsFoldAndPopOut() {
        TForm1& f = start();
        SidePanel* left = f.suiSideChannel1;
        QCOMPARE(left->width(), 246);
        QCOMPARE(f.tools->width(), 180);
        QCOMPARE(left->caption(), QStringLiteral("PŘEHLED ÚČTOVÁNÍ POKOJŮ "));
        QVERIFY(f.Splitter1->isHidden());
        // Unpinned first, because a pinned panel does not stay folded, as the end of this test
        // shows.
        left->setPinned(false);
        left->foldBack();
        QCOMPARE(left->width(), SidePanel::kFoldedWidth);
        QVERIFY(f.Splitter1->isHidden());
        // Clicks 5 pixels in from the left, inside the folded strip, which opens the panel.
        QTest::mouseClick(left, Qt::LeftButton, {}, QPoint(5, 100));
        QVERIFY(left->isOpen());
        QCOMPARE(left->width(), 246);
        QVERIFY(!f.Splitter1->isHidden()); // shown while the panel is out
        left->foldBack();
        QVERIFY(f.Splitter1->isHidden());
        // Pinning it again opens the panel.
        left->setPinned(true);
        QVERIFY(left->isOpen());
    }

    void logoWithItsFrame() {
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::white);
        // The logo is written into the program's folder before start.
        QVERIFY(logo.save(dir_.filePath(QStringLiteral("logo.bmp"))));
        TForm1& f = start();
        // Removed right after start, so the shown image must come from what was read at start.
        QFile::remove(dir_.filePath(QStringLiteral("logo.bmp")));
        const QImage shown = f.tools->Image2->image();
        QCOMPARE(shown.size(), QSize(40, 20));
        // The four corners and the midpoints of the four edges are black: a frame drawn over the
        // image's outer pixels.
        for (const QPoint& p : {QPoint(0, 0), QPoint(0, 19), QPoint(39, 19), QPoint(39, 0), QPoint(20, 0),
                                QPoint(0, 10), QPoint(20, 19), QPoint(39, 10)})
            QCOMPARE(shown.pixelColor(p), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(20, 10), QColor(Qt::white));
        // (1,1) is white, so the frame is one pixel wide.
        QCOMPARE(shown.pixelColor(1, 1), QColor(Qt::white));
    }

    void noLogoLeavesThePageEmpty() {
        TForm1& f = start();
        QVERIFY(f.tools->Image2->image().isNull());
    }

    void helpWithoutAViewer() {
        TForm1& f = start();
        prompter_.expectMessages(1);
        f.suiButton2->click();
        QCOMPARE(
            lastMessage().text,
            QStringLiteral("Nápověda není k dispozici: soubor lodgix.hlp nelze na tomto počítači zobrazit."));
        QCOMPARE(lastMessage().icon, MessageIcon::Information);
    }

    void programTab() {
        clock_.current = QDateTime(QDate(2031, 5, 1), QTime(8, 0)); // the year of the notice
        TForm1& f = start();
        QCOMPARE(f.tools->OvcLabel5->text(),
                 QStringLiteral("interní název: trask\nverze: " NOCLEX_FILE_VERSION));
        QVERIFY(f.tools->OvcLabel4->text().contains(QStringLiteral("2031")));
        // Three line breaks mean four lines of notice.
        QCOMPARE(f.tools->OvcLabel4->text().count(u'\n'), 3);
        QCOMPARE(f.tools->OvcLabel1->text(), QStringLiteral("vyúčtování pokoje"));
    }

    void mysqlTabReadsTheServerOnEveryClick() {
        TForm1& f = start();
        // The trace's size before the clicks, used to find the statements the clicks add.
        const int before = ws_->trace.recent().size();
        // Page 1 of the about tabs is the MySQL one.
        f.aboutTabClick(1);
        const QString first = f.tools->suiMemo1->toPlainText();
        // A table created between the two clicks shows up only if the page queries the server
        // again.
        testdb::exec(QStringLiteral("create table zzz_new (a int)"));
        f.aboutTabClick(1);
        QVERIFY(!first.contains(QStringLiteral("ZZZ_NEW")));
        QVERIFY(f.tools->suiMemo1->toPlainText().contains(QStringLiteral("ZZZ_NEW"))); // read again, not kept
        int versions = 0;
        // Counts the version query from up to 100 entries before the first click to the end.
        // Exactly two means one query per click.
        for (int i = std::max(0, before - 100); i < ws_->trace.recent().size(); ++i)
            versions += ws_->trace.recent()[i].contains(QStringLiteral("select @@global.version as vers"));
        QCOMPARE(versions, 2);
        const QStringList lines = f.tools->suiMemo1->toPlainText().split(u'\n');
        const QString version = testdb::scalar(QStringLiteral("select @@global.version")).toString();
        QCOMPARE(lines[0], QStringLiteral("Verze:   ") + version);
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2],
                 QStringLiteral("Data:   ") + testdb::scalar(QStringLiteral("select @@datadir")).toString());
        QVERIFY(lines[3].startsWith(QStringLiteral("Připoj.: ")));
        // "Připoj.: " is nine characters, so mid(9) is the connection count, which includes at
        // least the test's own connection and the program's.
        QVERIFY(lines[3].mid(9).toInt() >= 2);
        QVERIFY(lines.contains(QStringLiteral("   ") + testdb::settings().user));
        // indexOf returns -1 when the line is missing, so the check also proves the heading
        // exists.
        const int tables = int(lines.indexOf(QStringLiteral("Tabulky:")));
        QVERIFY(tables > 4);
        // Table names are listed in upper case after the heading.
        const int reZkasy = int(lines.indexOf(QStringLiteral("RE_ZKASY")));
        QVERIFY(reZkasy > tables);
        QVERIFY(lines[reZkasy + 1].endsWith(QStringLiteral(" řád.")));
        QCOMPARE(lines[reZkasy + 2], QStringLiteral("    vol.")); // no free-space comment
    }

    void freeSpaceOfAComment_data() {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("part");
        // Returns the trimmed text after the first colon, up to the next colon if one follows:
        // "InnoDB free: 4096 kB; x: y" gives "4096 kB; x".
        QTest::newRow("InnoDB") << QStringLiteral("InnoDB free: 10240 kB") << QStringLiteral("10240 kB");
        QTest::newRow("two colons") << QStringLiteral("InnoDB free: 4096 kB; x: y")
                                    << QStringLiteral("4096 kB; x");
        QTest::newRow("empty") << QString() << QString();
        // Without a colon, the result is an empty string.
        QTest::newRow("no colon") << QStringLiteral("plain") << QString();
    }
    void freeSpaceOfAComment() {
        QFETCH(QString, comment);
        QFETCH(QString, part);
        QCOMPARE(about::freeSpace(comment), part);
    }

    void systemTab() {
        TForm1& f = start();
        f.aboutTabClick(2);
        // Built from the fake system facts in system_, each label followed by three spaces.
        QCOMPARE(f.tools->suiMemo2->toPlainText(),
                 QStringLiteral("Označení:   RECEPCE 1\n"
                                "Uživatel:   recepcni\n"
                                "Paměť:   8388608   37 % obs.\n"
                                "Oper.systém:   Windows NT   6.2\n"
                                "Procesor:   GenuineIntel\n"
                                "Registrován:   Recepce   Hotel Na Vyhlídce s.r.o."));
        // Resetting the optional facts shows each missing one as "(Unknown)".
        system_.computer.reset();
        system_.user.reset();
        system_.owner.reset();
        system_.organization.reset();
        f.aboutTabClick(2);
        const QStringList lines = f.tools->suiMemo2->toPlainText().split(u'\n');
        QCOMPARE(lines[0], QStringLiteral("Označení:   (Unknown)"));
        QCOMPARE(lines[1], QStringLiteral("Uživatel:   (Unknown)"));
        // The registration line joins owner and organization, so both unknowns appear.
        QCOMPARE(lines[5], QStringLiteral("Registrován:   (Unknown)   (Unknown)"));
    }

    void calculatorKeepsTwoDecimalsATapeAndMemory() {
        CalculatorEngine calc;
        // 12 + 3.456: the tape keeps the entry as 3.46, and the sum shows as 15.46.
        for (const char* key : {"1", "2", "+", "3", ".", "4", "5", "6", "="})
            calc.press(QString::fromUtf8(key));
        QCOMPARE(calc.display(), QStringLiteral("15.46"));
        QCOMPARE(calc.tape(), (QStringList{QStringLiteral("12.00 +"), QStringLiteral("3.46 ="),
                                           QStringLiteral("15.46 *")}));
        // Memory takes 15.46. Then 100 / 8 = 12.50, M- leaves 15.46 - 12.50 = 2.96 in memory, and
        // MR recalls it.
        calc.press(QStringLiteral("M+"));
        for (const char* key : {"1", "0", "0", "/", "8", "="})
            calc.press(QString::fromUtf8(key));
        QCOMPARE(calc.display(), QStringLiteral("12.50"));
        calc.press(QStringLiteral("M-"));
        calc.press(QStringLiteral("MR"));
        QCOMPARE(calc.display(), QStringLiteral("2.96"));
        calc.press(QStringLiteral("MC"));
        QVERIFY(!calc.hasMemory());
    }

    // Division by zero and results too large for the display show "E"
    // until C or CE; nothing else is taken meanwhile.
    void calculatorError_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("division by zero") << QStringList{"7", "/", "0", "="};
        QTest::newRow("division by zero, then an operator") << QStringList{"7", "/", "0", "+"};
        // 99999999 * 99999999 is about 10^16, and in the next row the second "*" completes
        // 999999999 * 99999999, about 10^17. Both are expected to exceed what the display can
        // show.
        QTest::newRow("overflow") << QStringList{"9", "9", "9", "9", "9", "9", "9", "9", "*",
                                                 "9", "9", "9", "9", "9", "9", "9", "9", "="};
        QTest::newRow("overflow by repeated operator") << QStringList{
            "9", "9", "9", "9", "9", "9", "9", "9", "9", "*", "9", "9", "9", "9", "9", "9", "9", "*"};
    }
    void calculatorError() {
        QFETCH(QStringList, keys);
        CalculatorEngine calc;
        for (const QString& key : keys)
            calc.press(key);
        QCOMPARE(calc.display(), QStringLiteral("E"));
        // While "E" stands, a digit is ignored.
        calc.press(QStringLiteral("5"));
        QCOMPARE(calc.display(), QStringLiteral("E"));
        calc.press(QStringLiteral("C"));
        QCOMPARE(calc.display(), QStringLiteral("0.00"));
        // After C, a new sum works from zero: 4 + 1 gives 5.00.
        for (const char* key : {"4", "+", "1", "="})
            calc.press(QString::fromUtf8(key));
        QCOMPARE(calc.display(), QStringLiteral("5.00"));
    }

    void hostSystemFacts() {
        // Reads the real machine, not the fake system facts.
        HostSystemInfo host;
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
        // On x86 the CPUID vendor string is always 12 characters.
        QCOMPARE(host.processorVendor().size(), 12); // the CPUID vendor text
#else
        QVERIFY(!host.processorVendor().isEmpty());
#endif
        QVERIFY(host.memory().totalKb > 0);
        QVERIFY(host.memory().loadPercent >= 0 && host.memory().loadPercent <= 100);
        QVERIFY(host.osVersion().contains(u'.'));
    }

    // A statement that fails in the middle of a handler ends that handler
    // only: the clerk reads why, and the window carries on.
    void databaseBrokenInTheMiddleOfAHandler() {
        TForm1& f = start();
        // Renaming the table makes every statement on re_zkasy fail until it is renamed back.
        testdb::exec(QStringLiteral("rename table re_zkasy to re_zkasy_away"));
        prompter_.expectMessages(1);
        f.tools->suiButton10->click(); // "D": all bills again
        const Message& m = lastMessage();
        QVERIFY2(m.text.startsWith(QStringLiteral("Chyba při práci s databází:\n")), qPrintable(m.text));
        // The message names the missing table but does not show the statement's text.
        QVERIFY(m.text.contains(QStringLiteral("re_zkasy")));
        QVERIFY(!m.text.contains(QStringLiteral("cast(cislouctu")));
        QCOMPARE(m.icon, MessageIcon::Stop);
        QCOMPARE(m.caption, QStringLiteral("Hotel - účtování"));
        // The bill grid is left empty rather than holding old rows.
        QCOMPARE(f.msvyuc->rowCount(), 0);

        testdb::exec(QStringLiteral("rename table re_zkasy_away to re_zkasy"));
        // With the table back, the same button reloads all six bills, so the failed handler left
        // nothing that blocks later work.
        f.tools->suiButton10->click();
        QCOMPARE(billNumbers().size(), 6);
        QVERIFY(f.isVisible());
    }

    // Messages and input prompts show markup as the characters typed.
    void messagesArePlainText() {
        QtPrompter real;
        QString shownText;
        Qt::TextFormat format = Qt::RichText;
        QSize boxSize;
        // showMessage blocks in the box's modal loop. A zero-delay timer fires inside that loop,
        // reads the box and clicks its first button so the call returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            format = box->textFormat();
            boxSize = box->size();
            box->buttons().first()->click();
        });
        Message m;
        m.caption = QStringLiteral("Hotel - účtování");
        // Adds 200 more lines, so a box sized to its text alone would be taller than most screens.
        m.text = QStringLiteral("Neznámé číslo pokoje! Pokoj: <h1>101</h1>!\n") +
                 QStringLiteral("řádek\n").repeated(200);
        m.buttons = {{QStringLiteral("OK"), 1}};
        QCOMPARE(real.showMessage(m), 1);
        // Plain text shows "<h1>" as typed instead of a heading.
        QCOMPARE(format, Qt::PlainText);
        QVERIFY(shownText.startsWith(QStringLiteral("Neznámé číslo pokoje! Pokoj: <h1>101</h1>!")));
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(boxSize.height() <= screen.height() && boxSize.width() <= screen.width(),
                 qPrintable(QStringLiteral("%1x%2").arg(boxSize.width()).arg(boxSize.height())));
    }

    // The tools panel shows the overview's background, not the style's.
    void toolsTakeTheOverviewsBackground() {
        // Starts with a style whose own backgrounds and text colours differ from the grid's.
        writeLodgix(QStringLiteral("[TForm1]\nsuiThemeManager1_UIStyle=DeepBlue\n"));
        TForm1& f = start();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The point (200,300) lies below the six rows, so it shows the grid's background.
        const QColor grid = f.ExrxDBGrid1->viewport()->grab().toImage().pixelColor(200, 300);
        QCOMPARE(grid, QColor(Qt::white));
        f.tools->rmOutlookControl1->setCurrentIndex(2); // the logo page: nothing on it
        QWidget* page = f.tools->rmOutlookControl1->currentWidget();
        QTRY_VERIFY(page->isVisible());
        const QImage tools = page->grab().toImage();
        // A pixel near the bottom-left of the empty logo page must match the grid's background.
        QCOMPARE(tools.pixelColor(2, tools.height() - 3), grid);

        // The page captions are written in the grid's text colour (the
        // style's light text would vanish on the white), and the months fit
        // the panel without a scroll bar.
        const QList<QAbstractButton*> captions = f.tools->rmOutlookControl1->findChildren<QAbstractButton*>(
            QStringLiteral("qt_toolbox_toolboxbutton"));
        QCOMPARE(captions.size(), 4);
        const QImage caption = captions.last()->grab().toImage();
        int dark = 0;
        for (int y = 0; y < caption.height(); ++y)
            for (int x = 0; x < caption.width(); ++x)
                dark += qGray(caption.pixel(x, y)) < 96;
        QVERIFY2(dark > 30, qPrintable(QString::number(dark)));
        f.tools->rmOutlookControl1->setCurrentIndex(0);
        QWidget* months = f.tools->rmOutlookControl1->widget(0);
        QTRY_VERIFY(months->isVisible());
        QScrollArea* area = nullptr;
        // Walks up the parents until the first QScrollArea that holds the months page.
        for (QWidget* w = months; w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        QVERIFY(area);
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        // The first calendar's right edge lies inside the visible width.
        QVERIFY(f.tools->mxcalendar1->geometry().right() < area->viewport()->width());
    }

    // Without a writable monitor.sql the program runs on and says so once.
    void traceFileThatCannotBeWritten() {
        // A folder with the trace file's name makes writing the file impossible.
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("monitor.sql")));
        TForm1& f = start();
        QVERIFY(f.statusBar()->currentMessage().contains(QStringLiteral("monitor.sql")));
        // All six bills load despite the trace failure.
        QCOMPARE(f.msvyuc->rowCount(), 6);
        QVERIFY(ws_->trace.writeFailed());
        // rmdir succeeds only on an empty folder, so nothing was written into it.
        QVERIFY(QDir(dir_.path()).rmdir(QStringLiteral("monitor.sql")));
    }
    // A wait ends however the work inside it ends: the window takes input
    // again, the pointer and the status bar are as before, a window that
    // stepped aside is back, and an outer wait stays in force.
    void busyScopeEndsHoweverTheWorkEnds() {
        // A bare window, so the scope is tested apart from the program's form.
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool busy = false;
        try {
            // The outer wait sets busy, disables the central widget, shows its text in the status
            // bar and sets an override cursor.
            const BusyScope outer(window, busy, BusyLook::waiting(QStringLiteral("Čekám")));
            QVERIFY(busy);
            QVERIFY(!window.centralWidget()->isEnabled());
            QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Čekám"));
            QVERIFY(QApplication::overrideCursor());
            try {
                // The stepping-aside look minimizes the window while the scope lasts.
                const BusyScope inner(window, busy, BusyLook::steppingAside());
                QVERIFY(window.isMinimized());
                // The throw leaves the inner scope through its destructor, which restores the
                // window.
                throw DbError(QStringLiteral("spojení ztraceno"));
            } catch (const DbError&) {
            }
            QVERIFY(!window.isMinimized());
            QVERIFY(busy); // the outer wait goes on
            QVERIFY(!window.centralWidget()->isEnabled());
            // The outer scope ends the same way, by an exception.
            throw DbError(QStringLiteral("spojení ztraceno"));
        } catch (const DbError&) {
        }
        // All four effects are undone once the outermost scope ends.
        QVERIFY(!busy);
        QVERIFY(window.centralWidget()->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(window.statusBar()->currentMessage().isEmpty());
    }
};

// QTEST_MAIN provides main(): it creates the application object and runs the private slots as
// tests in the order they are declared.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
