// The main window's handlers: opening, editing, saving and printing the bill,
// the receipt, the invoice and the list; selection, resizing, calendars,
// search, help and the about page. Each is wired through the error guard.
#include "app/AboutTexts.h"
#include "widgets/CaptionPanel.h"
#include "widgets/Navigator.h"
#include "app/OverviewModel.h"
#include "widgets/SidePanel.h"
#include "app/Workstation.h"
#include "app/sport.h"
#include "db/Overviews.h"
#include "db/ServerInfo.h"
#include "core/Formats.h"
#include "platform/HelpViewer.h"

#include "widgets/Calculator.h"
#include "widgets/DateEdit.h"
#include "workspace/Opening.h"
#include "platform/ModalRunner.h"
#include "db/DbError.h"
#include "platform/Clock.h"
#include "invoicing/Transfer.h"
#include "printing/Printout.h"
#include "printing/Receipt.h"
#include "platform/RawPrinter.h"
#include "core/ProfileFile.h"
#include "printing/Unit1.h"
#include "printing/Unit2.h"
#include "printing/Unita.h"
#include "printing/Unitn.h"
#include "printing/seznam.h"
#include "printing/tiskkh.h"
#include "db/Lists.h"
#include "platform/ReportViewer.h"
#include "settlement/Close.h"
#include "settlement/Save.h"
#include "workspace/Editing.h"
#include "workspace/Unit3.h"
#include "workspace/WorkTableModel.h"
#include <QLineEdit>
#include <QApplication>
#include <QPrinter>
#include <QCalendarWidget>
#include <QEventLoop>
#include <QThread>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBox>
#include <QToolButton>
#include <algorithm>

template <typename Sender, typename Signal, typename Handler>
void TForm1::on(Sender* sender, Signal signal, Handler handler) {
    connect(sender, signal, this, [this, handler](auto&&... args) -> void {
        runGuarded([&] { handler(std::forward<decltype(args)>(args)...); });
    });
}

void TForm1::wireHandlers() {
    on(ExrxDBGrid1, &QTableView::clicked, [this](const QModelIndex&) { ExrxDBGrid1CellClick(); });
    on(ExrxDBGrid1, &QTableView::doubleClicked, [this](const QModelIndex&) { suitempExrxDBGrid1DblClick(); });
    on(ExrxDBGrid2, &QTableView::doubleClicked, [this](const QModelIndex&) { suitempExrxDBGrid2DblClick(); });
    on(ExrxDBGrid1, &QWidget::customContextMenuRequested,
       [this](const QPoint& at) { suiPopupMenu1->popup(ExrxDBGrid1->viewport()->mapToGlobal(at)); });
    on(suiPopupMenu1->actions().first(), &QAction::triggered, [this](bool) { hledatet1Click(); });
    connect(suiSideChannel1, &SidePanel::poppedOut, Splitter1, &QWidget::show);
    connect(suiSideChannel1, &SidePanel::foldedBack, Splitter1, &QWidget::hide);
    for (QCalendarWidget* c : {mxcalendar1, mxcalendar2, mxcalendar3})
        on(c, &QCalendarWidget::clicked, [this](const QDate& date) { mxcalendar1DateClick(date); });
    on(suiButton10, &QPushButton::clicked, [this](bool) { suiButton10Click(); });
    on(suiButton2, &QPushButton::clicked, [this](bool) { suiButton2Click(); });
    on(about, &QTabWidget::tabBarClicked, [this](int index) { aboutTabClick(index); });
    connect(rmOutlookControl1, &QToolBox::currentChanged, this, [this] {
        if (rmOutlookControl1->currentWidget() == OvcCalculator1)
            OvcCalculator1->setFocus(); // typed digits go to the calculator
    });
    connect(LMDButton3, &QPushButton::clicked, this, &QWidget::close);
    ExRxDBGrid3->installEventFilter(this);
    ExrxDBGrid1->installEventFilter(this);
    LMDPanelFill4->content()->installEventFilter(this);
    connect(LMDButton1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(LMDButton1->mapToGlobal(at)); });

    on(suiButton1, &QPushButton::clicked, [this](bool) { suiButton1Click(); });
    on(suiButton3, &QPushButton::clicked, [this](bool) { suiButton3Click(); });
    on(LMDButton2, &QPushButton::clicked, [this](bool) { LMDButton2Click(); });
    on(LMDButton1, &QPushButton::clicked, [this](bool) { esky1Click(); });
    on(PopupMenu1->actions().at(0), &QAction::triggered, [this](bool) { esky1Click(); });
    on(PopupMenu1->actions().at(1), &QAction::triggered, [this](bool) { Nmecky1Click(); });
    on(PopupMenu1->actions().at(2), &QAction::triggered, [this](bool) { Anglicky1Click(); });
    on(suiButton4, &QPushButton::clicked, [this](bool) { suiButton4Click(); });
    on(tiskarny, &QMenu::aboutToShow, [this] { tiskarnyPopup(); });
    on(ExRxDBGrid3, &QTableView::doubleClicked, [this](const QModelIndex&) { ExRxDBGrid3DblClick(); });
    on(ExRxDBGrid3->selectionModel(), &QItemSelectionModel::currentChanged,
       [this](const QModelIndex& current, const QModelIndex& previous) {
           if (previous.isValid() && current.column() != previous.column())
               suitempExRxDBGrid3ColExit(previous.column(), previous.row());
       });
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

// A saved bill for correction; one that went into an invoice is refused.
void TForm1::suitempExrxDBGrid1DblClick() {
    const int row = ExrxDBGrid1->currentIndex().row();
    if (row >= 0 && msvyuc->text(row, QStringLiteral("uzfa")) == QStringLiteral("F")) {
        ws_.showError(QStringLiteral("Prošlo fakturou, nelze opravovat!"));
        return;
    }
    msprac->close();
    if (msvyuc->rowCount() == 0 || row < 0)
        return;
    const QVariant guest = msvyuc->field(row, QStringLiteral("cisloz"));
    const QString guestNumber = guest.isNull() ? QString() : formats::sqlNumber(guest.toDouble());
    showOpened(workspace::openBill(ws_, msvyuc->text(row, QStringLiteral("cislouctu")), guestNumber,
                                   QDate::currentDate()));
}

// A new bill for the room of the current row of the open-charges list.
void TForm1::suitempExrxDBGrid2DblClick() {
    const QModelIndex current = ExrxDBGrid2->currentIndex();
    if (!current.isValid())
        return;
    openRoom(msnevyuc->text(current.row(), QStringLiteral("pokoj")));
}

void TForm1::openRoom(const QString& room) {
    msprac->close();
    showOpened(workspace::openRoom(ws_, room, QDate::currentDate()));
}

void TForm1::showOpened(const workspace::OpenedBill& opened) {
    showStay(opened.stay);
    msprac->reload(ws_.mshotel, ws_.bill.pracTab);
    if (msprac->rowCount() > 0)
        ExRxDBGrid3->setCurrentIndex(msprac->index(0, 0));
    ExRxDBGrid3->setColumnWidth(1, std::max(20, LMDPanelFill3->width() - 280));
    LMDLabelFill1->setText(opened.total);
    ExRxDBGrid3->setFocus();
}

void TForm1::showStay(const workspace::StayFields& stay) {
    DateEdit1->setDate(stay.from.value_or(QDate()));
    DateEdit2->setDate(stay.to);
    if (stay.pricePerNight)
        MaskEdit1->setText(*stay.pricePerNight);
}

void TForm1::NaplnCelkem() {
    LMDLabelFill1->setText(workspace::NaplnCelkem(ws_));
}

// After the detail form: the table read again, the first row current, the
// stay strip from the accommodation rows (kept when there are none).
void TForm1::refreshWorkTable() {
    msprac->reload(ws_.mshotel, ws_.bill.pracTab);
    if (msprac->rowCount() > 0)
        ExRxDBGrid3->setCurrentIndex(msprac->index(0, 0));
    if (const std::optional<workspace::StayFields> stay = workspace::NaplnPobyt(ws_, QDate::currentDate(), false))
        showStay(*stay);
}

void TForm1::centreOnMe(QWidget& form) {
    form.adjustSize();
    form.move(frameGeometry().center() - form.rect().center());
}

fiscal::Sender TForm1::busySender() {
    return [this](const EetSettings& settings, const EetSale& sale) {
        EetReply reply;
        busy_ = true;
        centralWidget()->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        statusBar()->showMessage(QStringLiteral("Odesílám účtenku do EET…"));
        QEventLoop loop;
        std::unique_ptr<QThread> worker(QThread::create([&] { reply = ws_.eetLib.send(settings, sale); }));
        connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
        worker->wait();
        statusBar()->clearMessage();
        QApplication::restoreOverrideCursor();
        centralWidget()->setEnabled(true);
        busy_ = false;
        return reply;
    };
}

void TForm1::LMDButton2Click() {
    if (busy_ || !msprac->isOpen() || msprac->rowCount() == 0)
        return;
    const bool card = ws_.kartou.showText(settlement::kartouText(ws_)) != 1;
    for (const DateEdit* box : {DateEdit1, DateEdit2})
        if (!box->isEmpty() && !box->date().isValid())
            throw InputError(QStringLiteral("Datum pobytu \"") + box->text() +
                             QStringLiteral("\" není platné datum; účet nebyl uložen."));
    const settlement::SaveRequest request{card, DateEdit1->date(), DateEdit2->date(), MaskEdit1->text(),
                                          ws_.seams.clock.now()};
    const std::optional<settlement::Prepared> bill = settlement::prepare(ws_, request);
    if (!bill) {
        ws_.showError(QStringLiteral("Není číslo pokoje! Nutné!"));
        return;
    }
    std::exception_ptr failure;
    try {
        settlement::save(ws_, *bill, request, busySender());
    } catch (...) {
        failure = std::current_exception();
    }
    // The table and the lists as they are now, saved or rolled back.
    msprac->reload(ws_.mshotel, ws_.bill.pracTab);
    if (msprac->rowCount() > 0)
        ExRxDBGrid3->setCurrentIndex(msprac->index(msprac->rowCount() - 1, 0));
    openOverviews();
    NaplnCelkem();
    if (failure)
        std::rethrow_exception(failure);
}

void TForm1::esky1Click() {
    printBill(forms_.QRLabelsForm->bill);
}

void TForm1::Anglicky1Click() {
    printBill(forms_.QRLabelsForma->bill);
}

void TForm1::Nmecky1Click() {
    printBill(forms_.QRLabelsFormn->bill);
}

void TForm1::previewBill(printing::BillForm& form, const QList<report::Row>& rows) {
    if (!ws_.seams.reportViewer)
        return;
    ws_.seams.reportViewer->preview(QStringLiteral("Účet ") + rows.value(0).value(QStringLiteral("cislouctu")).toString(),
                                    [&](QPrinter& printer) { form.render(printer, rows); });
}

void TForm1::printBill(printing::BillForm& form) {
    if (!msprac->isOpen())
        return;
    const printing::Pass pass = printing::passOverCharges(ws_);
    msprac->reload(ws_.mshotel, ws_.bill.pracTab);
    if (!pass.allNumbered)
        ws_.showError(QStringLiteral("Není číslo vyučtování! Pouze předběžný!"));
    TForm2& currency = *forms_.Form2;
    centreOnMe(currency);
    if (ws_.seams.modal.run(currency) == 2)
        return;
    const QList<report::Row> rows =
        printing::prepareBill(ws_, form, pass, {currency.currencyIndex(), currency.amountText()}, DateEdit1->date(),
                              DateEdit2->date());
    msprac->sortBy(QStringLiteral("idxpor"));
    form.Tag = 0;
    previewBill(form, rows);
    if (!form.barcodeProblem.isEmpty())
        statusBar()->showMessage(form.barcodeProblem);
    if ((ws_.bill.znacka2 + ws_.bill.znacka3).isEmpty())
        return;
    if (ws_.oznam.ask(MessageIcon::Question, QStringLiteral("Hotel"),
                      QStringLiteral("Pokračovat tiskem povolení ke vjezdu pro další značky?"),
                      {{QStringLiteral("ano"), 1}, {QStringLiteral("ne"), 2}}) == 1) {
        if (!ws_.bill.znacka2.isEmpty()) {
            form.Tag = 1;
            previewBill(form, rows);
        }
        if (!ws_.bill.znacka3.isEmpty()) {
            form.Tag = 2;
            previewBill(form, rows);
        }
    }
    form.Tag = 0;
}

void TForm1::suiButton4Click() {
    const bool direct = ws_.settings.uctenkova == QStringLiteral("N");
    if (direct && ProfileFile(ws_.ownSettingsPath()).readInteger(QStringLiteral("TForm1"), QStringLiteral("Tiskarna"), 0) == 0) {
        ws_.oznam.showText(QStringLiteral("Vyberte tiskárnu pro účtenky!"));
        return;
    }
    if (!msprac->isOpen())
        return;
    std::exception_ptr failure;
    QString document;
    try {
        document = receipt::buildReceiptFile(ws_, DateEdit1->date(), DateEdit2->date(), ws_.seams.clock.now());
    } catch (...) {
        failure = std::current_exception();
    }
    msprac->reload(ws_.mshotel, ws_.bill.pracTab); // idxpor as the receipt wrote it
    msprac->sortBy(QStringLiteral("idxpor"));
    if (failure)
        std::rethrow_exception(failure);
    if (direct) {
        receipt::printout(ws_, QStringLiteral("uctenka.txt"));
        return;
    }
    // The window paints while the receipt program runs, but takes no input.
    busy_ = true;
    centralWidget()->setEnabled(false);
    try {
        receipt::runReceiptProgram(ws_, document);
    } catch (...) {
        failure = std::current_exception();
    }
    centralWidget()->setEnabled(true);
    busy_ = false;
    if (failure)
        std::rethrow_exception(failure);
}

// The installed printers, afresh every time the menu opens.
void TForm1::tiskarnyPopup() {
    tiskarny->clear();
    if (!ws_.seams.rawPrinter)
        return;
    const QStringList printers = ws_.seams.rawPrinter->printers();
    for (int i = 0; i < printers.size(); ++i) {
        QAction* item = tiskarny->addAction(printers[i]);
        item->setObjectName(QStringLiteral("sgh%1").arg(i + 1));
        const int tag = i + 1;
        on(item, &QAction::triggered, [this, tag](bool) { sgh1Click(tag); });
    }
}

void TForm1::sgh1Click(int tag) {
    ProfileFile(ws_.ownSettingsPath()).writeInteger(QStringLiteral("TForm1"), QStringLiteral("Tiskarna"), tag);
}

void TForm1::suiButton1Click() {
    const invoicing::Series series = invoicing::readSeries(ws_.programDir);
    // Bills already in an invoice leave the selection.
    QItemSelectionModel* selection = ExrxDBGrid1->selectionModel();
    QModelIndexList rows = selection->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
    for (const QModelIndex& index : rows)
        if (!msvyuc->text(index.row(), QStringLiteral("cfakt")).isEmpty())
            selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    rows = selection->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<qint64> bills;
    double sum = 0;
    for (const QModelIndex& index : rows) {
        sum += msvyuc->field(index.row(), QStringLiteral("celkem")).toDouble();
        bills << msvyuc->text(index.row(), QStringLiteral("cislouctu")).toLongLong();
    }
    if (bills.isEmpty()) {
        ws_.showError(QStringLiteral("Není vybráno žádné vyúčtování, které by ještě nebylo ve faktuře."));
        return;
    }
    if (ws_.oznam.ask(MessageIcon::Question, kErrorCaption, invoicing::question(int(bills.size()), sum),
                      {{QStringLiteral("OK"), 1}, {QStringLiteral("Zpět"), 2}}) != 1)
        return;
    // The invoicing program has the desk meanwhile; this window waits.
    showMinimized();
    busy_ = true;
    std::exception_ptr failure;
    invoicing::Outcome outcome = invoicing::Outcome::NoInvoice;
    try {
        outcome = invoicing::transfer(ws_, bills, series, ws_.seams.clock.now().date());
    } catch (...) {
        failure = std::current_exception();
    }
    busy_ = false;
    showNormal();
    if (failure)
        std::rethrow_exception(failure);
    if (outcome == invoicing::Outcome::Marked) {
        reloadBills([this] { return overviews::bills(ws_.mshotel); });
        suiButton1->hide();
    }
}

void TForm1::suiButton3Click() {
    TForm4& dialog = *forms_.Form4;
    centreOnMe(dialog);
    if (ws_.seams.modal.run(dialog) != 1)
        return;
    if (dialog.DateEdit1->isEmpty() || dialog.DateEdit2->isEmpty() || !dialog.DateEdit1->date().isValid() ||
        !dialog.DateEdit2->date().isValid()) {
        ws_.showError(QStringLiteral("Zadejte obě data období tisku (dd.mm.rrrr)."));
        return;
    }
    const lists::Payment payment = dialog.choice() == 1   ? lists::Payment::Cash
                                   : dialog.choice() == 2 ? lists::Payment::Card
                                                          : lists::Payment::All;
    const QList<report::Row> rows =
        lists::billsOfPeriod(ws_.mshotel, dialog.DateEdit1->date(), dialog.DateEdit2->date(), payment);
    Tquickreport4& list = *forms_.quickreport4;
    list.setPeriod(dialog.DateEdit1->text(), dialog.DateEdit2->text());
    if (ws_.seams.reportViewer)
        ws_.seams.reportViewer->preview(QStringLiteral("Seznam vyúčtování"),
                                        [&](QPrinter& printer) { list.report.render(printer, rows); });
}

void TForm1::FormClose() {
    const int unsent = fiscal::eet_neodeslane(ws_);
    if (unsent > 0 &&
        ws_.oznam.ask(MessageIcon::Question, QStringLiteral("EET"),
                      QStringLiteral("POZOR - neodeslané účtenky pro EET (") + QString::number(unsent) +
                          QStringLiteral("). Odeslat?"),
                      {{QStringLiteral("odeslat"), 1}, {QStringLiteral("konec"), 2}}) == 1)
        fiscal::eet_odeslat_vse(ws_, busySender());
    msprac->close();
    settlement::dropWorkTable(ws_);
    if (!argument_.isEmpty() && argument_ != QStringLiteral("H"))
        settlement::handBack(ws_, argument_);
    msnevyuc->clear();
    msvyuc->clear();
    settlement::disconnect(ws_);
}

void TForm1::suiDBNavigator1Insert() {
    if (!msprac->isOpen())
        return;
    const qint64 key = workspace::addCharge(ws_, *msprac, ExRxDBGrid3->currentIndex().row());
    msprac->reload(ws_.mshotel, ws_.bill.pracTab);
    Tdetail& detail = *forms_.detail;
    detail.openRow(key);
    centreOnMe(detail);
    const int result = ws_.seams.modal.run(detail);
    if (result == 1)
        detail.post();
    else
        msprac->deleteRow(msprac->rowOfKey(key)); // cancelled: no new row stays behind
    detail.closeRow();
    refreshWorkTable();
    NaplnCelkem();
}

void TForm1::suiDBNavigator1Delete() {
    const int row = ExRxDBGrid3->currentIndex().row();
    if (!msprac->isOpen() || row < 0)
        return;
    if (ws_.oznam.ask(MessageIcon::Question, QStringLiteral("Hotel"),
                      QStringLiteral("Opravdu smazat vybraný záznam?"),
                      {{QStringLiteral("OK"), 1}, {QStringLiteral("Zpět"), 2}}) != 1)
        return;
    msprac->deleteRow(row);
    msprac->reload(ws_.mshotel, ws_.bill.pracTab);
    NaplnCelkem();
}

void TForm1::suitempExRxDBGrid3ColExit(int column, int row) {
    if (!msprac->isOpen() || row < 0 || row >= msprac->rowCount())
        return;
    if (column == WorkTableModel::kCelkemColumn) {
        NaplnCelkem();
    } else if (column == WorkTableModel::kTypColumn) {
        const workspace::StayStrip strip{DateEdit1->displayText(), DateEdit2->displayText(), MaskEdit1->text()};
        if (workspace::leaveTypColumn(*msprac, row, strip) == workspace::TypLeft::NotAType)
            ws_.showError(QStringLiteral("Typ jen R, S, P, U, M!"));
    }
}

void TForm1::ExRxDBGrid3DblClick() {
    const int row = ExRxDBGrid3->currentIndex().row();
    if (!msprac->isOpen() || row < 0)
        return;
    Tdetail& detail = *forms_.detail;
    detail.closeRow();
    // The price per night of the strip goes into the row first; a price that
    // is no number keeps the form shut.
    const QString price = MaskEdit1->text();
    const double pricePerNight = price.isEmpty() ? 0 : workspace::pricePerNight(price);
    detail.openRow(msprac->rowKey(row));
    if (!price.isEmpty())
        detail.setPricePerNight(pricePerNight);
    if (msprac->value(row, QStringLiteral("puvodni")).toString() == QStringLiteral("A"))
        detail.Tag = 9;
    centreOnMe(detail);
    const int result = ws_.seams.modal.run(detail);
    if (result == 1)
        detail.post();
    detail.Tag = 0;
    detail.closeRow();
    refreshWorkTable();
    NaplnCelkem();
}

// "Do faktury" is offered while the selection holds a company bill that has
// not gone into an invoice yet.
void TForm1::ExrxDBGrid1CellClick() {
    QModelIndexList selected = ExrxDBGrid1->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    suiButton1->hide();
    for (const QModelIndex& index : selected) {
        ExrxDBGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (msvyuc->text(index.row(), QStringLiteral("iico")) == QStringLiteral("F") &&
            msvyuc->text(index.row(), QStringLiteral("uzfa")) != QStringLiteral("F"))
            suiButton1->show();
    }
}

int TForm1::textColumnWidth() const {
    return ExRxDBGrid3->columnWidth(1);
}

// The working grid and the bottom panel report their own size changes, with
// the size they had before.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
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
    if (gridWidth >= 0)
        ExRxDBGrid3->setColumnWidth(1, std::max(20, gridWidth - 280));
    const int width = panelWidth;
    LMDButton3->move(width - 89, LMDButton3->y());
    LMDButton4->move(LMDButton3->x() - 30, LMDButton4->y());
    suiButton4->move(LMDButton4->x() - 80, suiButton4->y());
    LMDButton1->move(suiButton4->x() - 85, LMDButton1->y());
    LMDButton2->move(LMDButton1->x() - 85, LMDButton2->y());
    suiButton3->move(LMDButton2->x() - 90, suiButton3->y());
    suiButton1->move(suiButton3->x() - 85, suiButton1->y());
    suiButton2->move(suiButton1->x() - 30, suiButton2->y());
}

CalendarMonths TForm1::calendarMonths() const {
    CalendarMonths months;
    const QCalendarWidget* calendars[3] = {mxcalendar1, mxcalendar2, mxcalendar3};
    for (int i = 0; i < 3; ++i)
        months[size_t(i)] = {calendars[i]->yearShown(), calendars[i]->monthShown(),
                             calendars[i]->selectedDate().day()};
    return months;
}

void TForm1::showMonths(const CalendarMonths& months) {
    QCalendarWidget* calendars[3] = {mxcalendar1, mxcalendar2, mxcalendar3};
    QLabel* labels[3] = {Label2, Label3, Label4};
    for (int i = 0; i < 3; ++i) {
        const CalendarMonth& m = months[size_t(i)];
        const QDate first(m.year, m.month, 1);
        QCalendarWidget* c = calendars[i];
        c->setDateRange(QDate(1900, 1, 1), QDate(2999, 12, 31));
        c->setSelectedDate(m.selected());
        c->setCurrentPage(m.year, m.month);
        c->setDateRange(first, first.addMonths(1).addDays(-1));
        labels[i]->setText(monthLabel(m));
    }
}

void TForm1::NaplnKal(const QDate& date) {
    showMonths(::NaplnKal(date));
}

void TForm1::reloadBills(const std::function<overviews::Rows()>& fetch) {
    suiButton1->hide();
    // A failed statement leaves the list empty, and the guard says why.
    msvyuc->clear();
    msvyuc->setRows(fetch());
    moveToLastRow(ExrxDBGrid1);
}

void TForm1::suiButton10Click() {
    showMonths(calendarsToToday(QDate::currentDate(), calendarMonths()));
    reloadBills([this] { return overviews::allBillsByNumber(ws_.mshotel); });
}

void TForm1::mxcalendar1DateClick(const QDate& date) {
    if (ws_.oznam.ask(MessageIcon::Question, QStringLiteral("Účet / výběr podle data"),
                      QStringLiteral("Vybrat účty ze dne: ") + formats::shortDate(date) + u'?',
                      {{QStringLiteral("OK"), 1}, {QStringLiteral("Zpět"), 2}}) == 2)
        return;
    reloadBills([this, date] { return overviews::billsOfDay(ws_.mshotel, date); });
}

void TForm1::hledatet1Click() {
    const std::optional<QString> number =
        ws_.seams.prompter.askText(QStringLiteral("Vyúčtování"), QStringLiteral("Vložte číslo účtu"), QString());
    if (!number)
        return;
    const int row = msvyuc->find(QStringLiteral("cislouctu"), *number);
    if (row < 0) {
        ws_.showError(QStringLiteral("Doklad nenalezen!"));
        return;
    }
    ExrxDBGrid1->setCurrentIndex(msvyuc->index(row, 0));
    ExrxDBGrid1->scrollTo(ExrxDBGrid1->currentIndex());
}

void TForm1::suiButton2Click() {
    if (ws_.seams.helpViewer && ws_.seams.helpViewer->showTopic(kHelpFile, QStringLiteral("IDH_410")))
        return;
    ws_.oznam.ask(MessageIcon::Information, kErrorCaption,
                  QStringLiteral("Nápověda není k dispozici: soubor ") + kHelpFile +
                      QStringLiteral(" nelze na tomto počítači zobrazit."),
                  {{QStringLiteral("OK"), 1}});
}

void TForm1::aboutTabClick(int index) {
    if (index == 1)
        suiMemo1->setPlainText(about::mysqlPage(readServerInfo(ws_.mshotel)));
    else if (index == 2)
        suiMemo2->setPlainText(about::systemPage(ws_.seams.systemInfo));
}
