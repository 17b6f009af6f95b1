// The main window's handlers: opening, editing, saving and printing the bill,
// the receipt, the invoice and the list; selection, resizing, calendars,
// search, help and the about page. Each is wired through the error guard.
#include "app/sport_parts.h"

// Every handler wired through here runs inside runGuarded, so each one runs under the error guard,
// and the window is the connection's context, so the connection ends with it. The signal's
// arguments are captured by reference, which holds because runGuarded calls the function before it
// returns.
template <typename Sender, typename Signal, typename Handler>
void TForm1::on(Sender* sender, Signal signal, Handler handler) {
    connect(sender, signal, this, [this, handler](auto&&... args) -> void {
        runGuarded([&] { handler(std::forward<decltype(args)>(args)...); });
    });
}

// Only the splitter's show and hide, the Konec button and the print button's context menu use
// plain connect and so run without the guard. The menus must already hold their actions: the
// search is suiPopupMenu1's first, and the print languages are PopupMenu1's actions 0, 1 and 2.
void TForm1::wireHandlers() {
    on(ExrxDBGrid1, &QTableView::clicked, [this](const QModelIndex&) { ExrxDBGrid1CellClick(); });
    on(ExrxDBGrid1, &QTableView::doubleClicked, [this](const QModelIndex&) { suitempExrxDBGrid1DblClick(); });
    on(ExrxDBGrid2, &QTableView::doubleClicked, [this](const QModelIndex&) { suitempExrxDBGrid2DblClick(); });
    on(ExrxDBGrid1, &QWidget::customContextMenuRequested,
       [this](const QPoint& at) { suiPopupMenu1->popup(ExrxDBGrid1->viewport()->mapToGlobal(at)); });
    on(suiPopupMenu1->actions().first(), &QAction::triggered, [this](bool) { hledatet1Click(); });
    connect(suiSideChannel1, &SidePanel::poppedOut, Splitter1, &QWidget::show);
    connect(suiSideChannel1, &SidePanel::foldedBack, Splitter1, &QWidget::hide);
    // All three calendars share one day-click handler.
    for (QCalendarWidget* c : {tools->mxcalendar1, tools->mxcalendar2, tools->mxcalendar3})
        on(c, &QCalendarWidget::clicked, [this](const QDate& date) { mxcalendar1DateClick(date); });
    on(tools->suiButton10, &QPushButton::clicked, [this](bool) { suiButton10Click(); });
    on(suiButton2, &QPushButton::clicked, [this](bool) { suiButton2Click(); });
    on(tools->about, &QTabWidget::tabBarClicked, [this](int index) { aboutTabClick(index); });
    connect(LMDButton3, &QPushButton::clicked, this, &QWidget::close);
    // These three widgets' resize events reach eventFilter, which keeps the newest bill in sight
    // and re-places the TEXT column and the bottom buttons.
    ExRxDBGrid3->installEventFilter(this);
    ExrxDBGrid1->installEventFilter(this);
    LMDPanelFill4->content()->installEventFilter(this);
    connect(LMDButton1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(LMDButton1->mapToGlobal(at)); });

    on(suiButton1, &QPushButton::clicked, [this](bool) { suiButton1Click(); });
    on(suiButton3, &QPushButton::clicked, [this](bool) { suiButton3Click(); });
    on(LMDButton2, &QPushButton::clicked, [this](bool) { LMDButton2Click(); });
    on(LMDButton1, &QPushButton::clicked, [this](bool) { esky1Click(); });
    // PopupMenu1's order is Czech, German, English; the print button itself prints in Czech.
    on(PopupMenu1->actions().at(0), &QAction::triggered, [this](bool) { esky1Click(); });
    on(PopupMenu1->actions().at(1), &QAction::triggered, [this](bool) { Nmecky1Click(); });
    on(PopupMenu1->actions().at(2), &QAction::triggered, [this](bool) { Anglicky1Click(); });
    on(suiButton4, &QPushButton::clicked, [this](bool) { suiButton4Click(); });
    on(tiskarny, &QMenu::aboutToShow, [this] { tiskarnyPopup(); });
    on(ExRxDBGrid3, &QTableView::doubleClicked, [this](const QModelIndex&) { ExRxDBGrid3DblClick(); });
    // A column exit is derived from the current-cell change: moving from row 2, column 1 to row 2,
    // column 3 calls suitempExRxDBGrid3ColExit(1, 2), while a move within one column calls
    // nothing, nor does the first current cell, whose previous index is invalid.
    on(ExRxDBGrid3->selectionModel(), &QItemSelectionModel::currentChanged,
       [this](const QModelIndex& current, const QModelIndex& previous) {
           if (previous.isValid() && current.column() != previous.column())
               suitempExRxDBGrid3ColExit(previous.column(), previous.row());
       });
    // Moves are clamped to the table: with 5 rows, Next on row 4 stays on row 4 and Prior on row 0
    // stays on row 0; with no current row (-1), Next goes to row 0. An empty table ignores the
    // four moves.
    on(suiDBNavigator1, &Navigator::clicked, [this](Navigator::Button b) {
        const int rows = msprac->rowCount();
        const int row = ExRxDBGrid3->currentIndex().row();
        switch (b) {
        case Navigator::First:
        case Navigator::Prior:
        case Navigator::Next:
        case Navigator::Last: {
            if (rows == 0)
                return;
            const int target = b == Navigator::First  ? 0
                               : b == Navigator::Last ? rows - 1
                               : b == Navigator::Next ? std::min(row + 1, rows - 1)
                                                      : std::max(row - 1, 0);
            ExRxDBGrid3->setCurrentIndex(msprac->index(target, 0));
            return;
        }
        case Navigator::Insert:
            suiDBNavigator1Insert();
            return;
        case Navigator::Delete:
            suiDBNavigator1Delete();
            return;
        }
    });
}

// The installed printers, afresh every time the menu opens.
void TForm1::tiskarnyPopup() {
    // clear deletes the actions the menu made at its last opening, and their connections with
    // them, so no printer is listed twice.
    tiskarny->clear();
    // Without a raw printer seam the menu opens empty.
    if (!ws_.seams.rawPrinter)
        return;
    const QStringList printers = ws_.seams.rawPrinter->printers();
    for (int i = 0; i < printers.size(); ++i) {
        QAction* item = tiskarny->addAction(printers[i]);
        item->setObjectName(QStringLiteral("sgh%1").arg(i + 1));
        // The tag is the 1-based position in the list: the third printer becomes sgh3 with tag 3,
        // and only that number is stored, not the printer's name.
        const int tag = i + 1;
        on(item, &QAction::triggered, [this, tag](bool) { sgh1Click(tag); });
    }
}

// The choice is written to the program's own settings file at once, as the integer Tiskarna in
// section TForm1.
void TForm1::sgh1Click(int tag) {
    ProfileFile(ws_.ownSettingsPath())
        .writeInteger(QStringLiteral("TForm1"), QStringLiteral("Tiskarna"), tag);
}

// "Do faktury" is offered while the selection holds a company bill that has
// not gone into an invoice yet.
void TForm1::ExrxDBGrid1CellClick() {
    QModelIndexList selected = ExrxDBGrid1->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // Sorting by row makes the loop end with the current index on the selection's bottom row;
    // NoUpdate moves the current index without changing the selection.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // The button is hidden first and shown if any selected row qualifies: with rows 3 (iico F,
    // uzfa F) and 7 (iico F, uzfa empty) selected, row 7 shows it.
    suiButton1->hide();
    for (const QModelIndex& index : selected) {
        ExrxDBGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (msvyuc->text(index.row(), QStringLiteral("iico")) == QStringLiteral("F") &&
            msvyuc->text(index.row(), QStringLiteral("uzfa")) != QStringLiteral("F"))
            suiButton1->show();
    }
}

int TForm1::textColumnWidth() const {
    // Column 1 is the TEXT column that FormCanResize widens.
    return ExRxDBGrid3->columnWidth(1);
}

// The working grid and the bottom panel report their own size changes, with
// the size they had before.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A grid resize passes the panel's current width along; a panel resize passes -1, so the TEXT
    // column stays as it is.
    if (event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (watched == ExrxDBGrid1)
            showNewestBill();
        else if (watched == ExRxDBGrid3)
            FormCanResize(resize->size().width(), LMDPanelFill4->content()->width());
        else if (watched == LMDPanelFill4->content())
            FormCanResize(-1, resize->size().width());
    }
    return QMainWindow::eventFilter(watched, event);
}

// The TEXT column takes the grid's width less the other columns' 280
// pixels; the buttons keep their distances from the right edge, where they
// are anchored.
void TForm1::FormCanResize(int gridWidth, int panelWidth) {
    // A grid 600 pixels wide gives the TEXT column 320; below 300 pixels the column keeps its
    // floor of 20.
    if (gridWidth >= 0)
        ExRxDBGrid3->setColumnWidth(1, std::max(20, gridWidth - 280));
    const int width = panelWidth;
    // Each button is placed from the one to its right, so the order of these lines matters: for a
    // panel 1000 wide Konec lands at 911, LMDButton4 at 881, suiButton4 at 801, LMDButton1 at 716
    // and suiButton2 finally at 426.
    LMDButton3->move(width - 89, LMDButton3->y());
    LMDButton4->move(LMDButton3->x() - 30, LMDButton4->y());
    suiButton4->move(LMDButton4->x() - 80, suiButton4->y());
    LMDButton1->move(suiButton4->x() - 85, LMDButton1->y());
    LMDButton2->move(LMDButton1->x() - 85, LMDButton2->y());
    suiButton3->move(LMDButton2->x() - 90, suiButton3->y());
    suiButton1->move(suiButton3->x() - 85, suiButton1->y());
    suiButton2->move(suiButton1->x() - 30, suiButton2->y());
}

void TForm1::NaplnKal(const QDate& date) {
    // The free function ::NaplnKal works out the months for the date; tools only shows them.
    tools->showMonths(::NaplnKal(date));
}

void TForm1::reloadBills(const std::function<overviews::Rows()>& fetch) {
    // Do faktury stays hidden until a click in the reloaded list offers it again.
    suiButton1->hide();
    // A failed statement leaves the list empty, and the guard says why.
    msvyuc->clear();
    msvyuc->setRows(fetch());
    moveToLastRow(ExrxDBGrid1);
}

void TForm1::suiButton10Click() {
    // The calendars keep their count of months but come back to today, and the list returns to all
    // bills.
    tools->showMonths(calendarsToToday(ws_.seams.clock.now().date(), tools->calendarMonths()));
    reloadBills([this] { return overviews::allBillsByNumber(ws_.mshotel); });
}

void TForm1::mxcalendar1DateClick(const QDate& date) {
    // Choosing Zpět (answer 2) leaves the list untouched.
    if (ws_.oznam.ask(MessageIcon::Question, QStringLiteral("Účet / výběr podle data"),
                      QStringLiteral("Vybrat účty ze dne: ") + formats::shortDate(date) + u'?',
                      {{QStringLiteral("OK"), 1}, {QStringLiteral("Zpět"), 2}}) == 2)
        return;
    reloadBills([this, date] { return overviews::billsOfDay(ws_.mshotel, date); });
}

void TForm1::hledatet1Click() {
    const std::optional<QString> number = ws_.seams.prompter.askText(
        QStringLiteral("Vyúčtování"), QStringLiteral("Vložte číslo účtu"), QString());
    // A cancelled prompt does nothing; any entered text, even an empty one, is looked up.
    if (!number)
        return;
    int row = msvyuc->find(QStringLiteral("cislouctu"), *number);
    // The wait happens only while msvyuc shows bills and the history is incomplete; otherwise a
    // missing number is reported at once, and after the wait it is searched once more.
    if (row < 0 && msvyuc->showsBills() && !billOverview->historyComplete()) {
        // An older bill may still be on its way: wait for the history, the
        // status bar saying so.
        const BusyScope busy(*this, busy_, BusyLook::waiting());
        billOverview->waitForHistory();
        row = msvyuc->find(QStringLiteral("cislouctu"), *number);
    }
    if (row < 0) {
        ws_.showError(QStringLiteral("Doklad nenalezen!"));
        return;
    }
    ExrxDBGrid1->setCurrentIndex(msvyuc->index(row, 0));
    ExrxDBGrid1->scrollTo(ExrxDBGrid1->currentIndex());
}

void TForm1::suiButton2Click() {
    // Help falls back to a message both when no viewer is set and when the viewer cannot show
    // topic IDH_410.
    if (ws_.seams.helpViewer && ws_.seams.helpViewer->showTopic(kHelpFile, QStringLiteral("IDH_410")))
        return;
    ws_.oznam.ask(MessageIcon::Information, kErrorCaption,
                  QStringLiteral("Nápověda není k dispozici: soubor ") + kHelpFile +
                      QStringLiteral(" nelze na tomto počítači zobrazit."),
                  {{QStringLiteral("OK"), 1}});
}

void TForm1::aboutTabClick(int index) {
    // Tab 1 gets the server's details and tab 2 the system's; clicks on any other tab change
    // nothing.
    if (index == 1)
        tools->suiMemo1->setPlainText(about::mysqlPage(readServerInfo(ws_.mshotel)));
    else if (index == 2)
        tools->suiMemo2->setPlainText(about::systemPage(ws_.seams.systemInfo));
}
