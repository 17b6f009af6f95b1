// The main window's side of the bill workspace: opening a room or a saved
// bill, adding, deleting and correcting charges.
#include "app/sport_parts.h"

// A saved bill for correction; one that went into an invoice is refused.
void TForm1::suitempExrxDBGrid1DblClick() {
    // What an unfinished save left is shown first; the lists have moved.
    if (readBackUnknownSave())
        return;
    int row = ExrxDBGrid1->currentIndex().row();
    if (row >= 0) {
        // The list may not have heard yet of another workstation's invoice.
        const QString number = msvyuc->text(row, QStringLiteral("cislouctu"));
        if (msvyuc->text(row, QStringLiteral("uzfa")) == QStringLiteral("F") ||
            billOverview->invoicedNow(number)) {
            ws_.showError(QStringLiteral("Prošlo fakturou, nelze opravovat!"));
            return;
        }
        row = msvyuc->find(QStringLiteral("cislouctu"), number);
    }
    msprac->close();
    if (msvyuc->rowCount() == 0 || row < 0)
        return;
    const QVariant guest = msvyuc->field(row, QStringLiteral("cisloz"));
    const QString guestNumber = guest.isNull() ? QString() : formats::sqlNumber(guest.toDouble());
    showOpened(workspace::openBill(ws_, msvyuc->text(row, QStringLiteral("cislouctu")), guestNumber,
                                   ws_.seams.clock.now().date()));
}

// A new bill for the room of the current row of the open-charges list.
void TForm1::suitempExrxDBGrid2DblClick() {
    const QModelIndex current = ExrxDBGrid2->currentIndex();
    if (!current.isValid())
        return;
    openRoom(msnevyuc->text(current.row(), QStringLiteral("pokoj")));
}

void TForm1::openRoom(const QString& room) {
    if (readBackUnknownSave())
        return;
    msprac->close();
    const workspace::OpenedBill opened = workspace::openRoom(ws_, room, ws_.seams.clock.now().date());
    // Started for this room: closing hands back what was loaded for it,
    // whatever is opened afterwards.
    if (argument_.isRoom() && room == argument_.room)
        for (qint64 ident : ws_.bill.loadedIdents)
            if (!ws_.bill.startRoomIdents.contains(ident))
                ws_.bill.startRoomIdents.append(ident);
    showOpened(opened);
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
    if (const std::optional<workspace::StayFields> stay =
            workspace::NaplnPobyt(ws_, ws_.seams.clock.now().date(), false))
        showStay(*stay);
}

void TForm1::centreOnMe(QWidget& form) {
    form.adjustSize();
    form.move(frameGeometry().center() - form.rect().center());
}

// The new charge belongs to the bill as it was opened, whichever row is
// current (none after a deletion or a printout); it reaches the working
// table only through "Zapsat".
void TForm1::suiDBNavigator1Insert() {
    if (!msprac->isOpen())
        return;
    Tdetail& detail = *forms_.detail;
    detail.closeRow();
    detail.openNew(workspace::newChargeDefaults(ws_));
    centreOnMe(detail);
    ws_.seams.modal.run(detail);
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
        const workspace::StayStrip strip{DateEdit1->displayText(), DateEdit2->displayText(),
                                         MaskEdit1->text()};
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
    ws_.seams.modal.run(detail); // "Zapsat" has stored the row
    detail.Tag = 0;
    detail.closeRow();
    refreshWorkTable();
    NaplnCelkem();
}
