// The main window's printouts and hand-overs: the bill, the till receipt,
// the list of bills and the transfer to an invoice.
#include "app/sport_parts.h"

// Each language entry prints the same bill through its own labels form.
void TForm1::esky1Click() {
    printBill(forms_.QRLabelsForm->bill);
}

void TForm1::Anglicky1Click() {
    printBill(forms_.QRLabelsForma->bill);
}

void TForm1::Nmecky1Click() {
    printBill(forms_.QRLabelsFormn->bill);
}

// Nothing happens when there is no report viewer. The title takes the bill number from the first
// row. The render callback captures form and rows by reference, so both must outlive the preview
// call.
void TForm1::previewBill(printing::BillForm& form, const QList<report::Row>& rows) {
    if (!ws_.seams.reportViewer)
        return;
    ws_.seams.reportViewer->preview(QStringLiteral("Účet ") +
                                        rows.value(0).value(QStringLiteral("cislouctu")).toString(),
                                    [&](QPrinter& printer) { form.render(printer, rows); });
}

// A bill with charges still unnumbered is only warned about and still printed as a preliminary
// bill. A currency dialog result of 2 cancels. After the main copy, each further plate, znacka2
// then znacka3, gets its own preview with Tag 1 or 2, but only if the clerk answers yes. Tag goes
// back to 0 at the end, so the next print starts with the plain copy.
void TForm1::printBill(printing::BillForm& form) {
    if (!msprac->isOpen())
        return;
    const printing::Pass pass = printing::passOverCharges(ws_);
    // The table is reloaded right after the pass, so the grid shows the rows as they are after the
    // pass.
    msprac->reload(ws_.mshotel, ws_.bill.pracTab);
    if (!pass.allNumbered)
        ws_.showError(QStringLiteral("Není číslo vyučtování! Pouze předběžný!"));
    TForm2& currency = *forms_.Form2;
    centreOnMe(currency);
    if (ws_.seams.modal.run(currency) == 2)
        return;
    const QList<report::Row> rows =
        printing::prepareBill(ws_, form, pass, {currency.currencyIndex(), currency.amountText()},
                              DateEdit1->date(), DateEdit2->date());
    // The rows are re-sorted by idxpor after prepareBill and before the preview.
    msprac->sortBy(QStringLiteral("idxpor"));
    form.Tag = 0;
    previewBill(form, rows);
    if (!form.barcodeProblem.isEmpty())
        statusBar()->showMessage(form.barcodeProblem);
    // The joined string is empty only when both extra plates are empty, and then no question is
    // asked.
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

// When uctenkova is "N" the receipt is printed directly, and that needs a printer index other than
// 0 stored under TForm1/Tiskarna in the station's own settings file.
void TForm1::suiButton4Click() {
    const bool direct = ws_.settings.uctenkova == QStringLiteral("N");
    if (direct && ProfileFile(ws_.ownSettingsPath())
                          .readInteger(QStringLiteral("TForm1"), QStringLiteral("Tiskarna"), 0) == 0) {
        ws_.oznam.showText(QStringLiteral("Vyberte tiskárnu pro účtenky!"));
        return;
    }
    if (!msprac->isOpen())
        return;
    // A failure while building the receipt is held until the table has been reloaded and sorted,
    // so the grid is current even when the exception then reaches the caller.
    std::exception_ptr failure;
    QString document;
    try {
        document =
            receipt::buildReceiptFile(ws_, DateEdit1->date(), DateEdit2->date(), ws_.seams.clock.now());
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
    const BusyScope busy(*this, busy_);
    receipt::runReceiptProgram(ws_, document);
}

// Selected rows that already carry a cfakt value are deselected first; the rest are then read in
// ascending row order into ids and a sum of celkem. For example, with three rows selected and one
// of them invoiced, two bills are sent and the sum covers only those two.
void TForm1::suiButton1Click() {
    const invoicing::Series series = invoicing::readSeries(ws_.programDir);
    // Bills already in an invoice leave the selection.
    QItemSelectionModel* selection = ExrxDBGrid1->selectionModel();
    QModelIndexList rows = selection->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
    for (const QModelIndex& index : rows)
        if (!msvyuc->text(index.row(), QStringLiteral("cfakt")).isEmpty())
            selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    rows = selection->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<qint64> bills;
    // The numbers are kept as text next to the parsed ids.
    QStringList numbers; // as stored, for the overview's refresh
    double sum = 0;
    for (const QModelIndex& index : rows) {
        sum += msvyuc->field(index.row(), QStringLiteral("celkem")).toDouble();
        bills << msvyuc->text(index.row(), QStringLiteral("cislouctu")).toLongLong();
        numbers << msvyuc->text(index.row(), QStringLiteral("cislouctu"));
    }
    if (bills.isEmpty()) {
        ws_.showError(QStringLiteral("Není vybráno žádné vyúčtování, které by ještě nebylo ve faktuře."));
        return;
    }
    // Only the answer 1 (OK) continues; any other result stops here.
    if (ws_.oznam.ask(MessageIcon::Question, kErrorCaption, invoicing::question(int(bills.size()), sum),
                      {{QStringLiteral("OK"), 1}, {QStringLiteral("Zpět"), 2}}) != 1)
        return;
    // The invoicing program has the desk meanwhile; this window waits.
    invoicing::Outcome outcome = invoicing::Outcome::NoInvoice;
    {
        // The busy scope ends at the closing brace, before the overviews are refreshed.
        const BusyScope busy(*this, busy_, BusyLook::steppingAside());
        outcome = invoicing::transfer(ws_, bills, series, ws_.seams.clock.now().date());
    }
    // Only a Marked outcome hides the button and refreshes the lists.
    if (outcome == invoicing::Outcome::Marked) {
        suiButton1->hide();
        refreshOverviews(numbers);
    }
}

void TForm1::suiButton3Click() {
    TForm4& dialog = *forms_.Form4;
    centreOnMe(dialog);
    // Only a dialog result of 1 goes on to print.
    if (ws_.seams.modal.run(dialog) != 1)
        return;
    if (dialog.DateEdit1->isEmpty() || dialog.DateEdit2->isEmpty() || !dialog.DateEdit1->date().isValid() ||
        !dialog.DateEdit2->date().isValid()) {
        ws_.showError(QStringLiteral("Zadejte obě data období tisku (dd.mm.rrrr)."));
        return;
    }
    // Choice 1 means cash, 2 means card, and any other value lists every payment.
    const lists::Payment payment = dialog.choice() == 1   ? lists::Payment::Cash
                                   : dialog.choice() == 2 ? lists::Payment::Card
                                                          : lists::Payment::All;
    const QList<report::Row> rows =
        lists::billsOfPeriod(ws_.mshotel, dialog.DateEdit1->date(), dialog.DateEdit2->date(), payment);
    Tquickreport4& list = *forms_.quickreport4;
    list.setPeriod(dialog.DateEdit1->text(), dialog.DateEdit2->text());
    // The list's print date comes from the station clock, not from the dialog.
    list.printedOn = ws_.seams.clock.now().date();
    if (ws_.seams.reportViewer)
        ws_.seams.reportViewer->preview(QStringLiteral("Seznam vyúčtování"),
                                        [&](QPrinter& printer) { list.report.render(printer, rows); });
}
