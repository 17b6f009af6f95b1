/*
 * Builds the modal window a clerk sees before an invoice is issued: a customer box, a box of
 * invoice facts, a grid of the invoice lines, a VAT recap per rate and the total to pay. The
 * helpers in the unnamed namespace make the selectable labels, read-only grids and aligned cells
 * the constructor places. Every widget is created with new and handed to a layout or parent, which
 * owns it from then on. Pressing "Vystavit" ends exec() with Accepted; "Zrušit" or closing the
 * window ends it with Rejected.
 */
#include "invoicing/ivc/InvoiceDialog.h"

#include "core/Formats.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ivc {

namespace {

const QString kCaption = QStringLiteral("Faktura");

// Base and VAT per rate, the highest rate first.
struct VatSum {
    double base = 0;
    double vat = 0;
};
// QMap walks its keys in ascending order and prepend reverses that, so rates 21, 12, 21 on three
// lines give the map {12, 21} and the list [21, 12]. operator[] starts each new rate at a zeroed
// VatSum, so the first line of a rate needs no special case.
QList<std::pair<int, VatSum>> vatTotals(const Invoice& inv) {
    QMap<int, VatSum> byRate;
    for (const Row& r : inv.lines) {
        VatSum& s = byRate[r.dan];
        s.base += r.celkem;
        s.vat += r.dph;
    }
    QList<std::pair<int, VatSum>> out;
    for (auto it = byRate.cbegin(); it != byRate.cend(); ++it)
        out.prepend({it.key(), it.value()});
    return out;
}

// Every amount in the window goes through this one pattern, so line, recap and total figures look
// alike.
QString amount(double value) {
    return formats::formatFloat(QStringLiteral("#####0.00"), value);
}

// Labels can be selected with the mouse but not edited; bold is set on a copy of the label's own
// font, so its family and size are kept.
QLabel* label(const QString& text, bool bold = false) {
    auto* l = new QLabel(text);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A read-only grid; the first column takes the spare width when stretch.
QTableWidget* table(const QStringList& titles, int rows, bool stretch) {
    // The vertical header is hidden, but its fixed default section size (font height plus 6) still
    // sets every row's height and is what the line grid's minimum height is computed from.
    auto* t = new QTableWidget(rows, int(titles.size()));
    t->setHorizontalHeaderLabels(titles);
    t->verticalHeader()->hide();
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (stretch)
        t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return t;
}

// Numbers are right-aligned and text left-aligned, both centred vertically.
void put(QTableWidget* t, int row, int column, const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    t->setItem(row, column, item);
}

} // namespace

InvoiceDialog::InvoiceDialog(const Invoice& inv) {
    setWindowTitle(kCaption);
    const Row& h = inv.header;
    auto* top = new QHBoxLayout;

    auto* customer = new QGroupBox(QStringLiteral("Odběratel"));
    auto* c = new QVBoxLayout(customer);
    c->addWidget(label(h.odb1, true));
    // Blank address lines are skipped; the postal code and odb4 are joined as they stand and then
    // trimmed, so a missing part leaves no blanks at the edges.
    for (const QString& line : {h.odb2, h.odb3, (h.odbpsc + h.odb4).trimmed()})
        if (!line.trimmed().isEmpty())
            c->addWidget(label(line));
    c->addWidget(label(QStringLiteral("IČO: ") + h.ico + QStringLiteral("    DIČ: ") + h.dico));
    c->addStretch();
    top->addWidget(customer, 3);

    auto* facts = new QGroupBox(QStringLiteral("Faktura"));
    auto* d = new QFormLayout(facts);
    // Order numbers come from the lines, not the header: trimmed, blanks dropped and each shown
    // once in first-seen order, so lines with "A1", " A1" and "B2" show "A1, B2".
    QStringList orders;
    for (const Row& r : inv.lines)
        if (!r.objednavka.trimmed().isEmpty() && !orders.contains(r.objednavka.trimmed()))
            orders.append(r.objednavka.trimmed());
    d->addRow(QStringLiteral("Řada:"), label(h.rada, true));
    d->addRow(QStringLiteral("Konstantní symbol:"), label(h.ks));
    d->addRow(QStringLiteral("Datum vystavení:"), label(formats::shortDate(h.vystaveni)));
    d->addRow(QStringLiteral("Datum plnění:"), label(formats::shortDate(h.plneni)));
    d->addRow(QStringLiteral("Datum splatnosti:"), label(formats::shortDate(h.splatnost)));
    d->addRow(QStringLiteral("Forma úhrady:"), label(h.uhrada));
    d->addRow(QStringLiteral("Objednávka:"), label(orders.join(QStringLiteral(", "))));
    top->addWidget(facts, 2);

    auto* lines = table({QStringLiteral("Text"), QStringLiteral("Základ"), QStringLiteral("Sazba"),
                         QStringLiteral("DPH"), QStringLiteral("Celkem")},
                        int(inv.lines.size()), true);
    // The minimum height fits the column header plus six rows and both frames; more lines scroll.
    lines->setMinimumHeight(lines->horizontalHeader()->sizeHint().height() +
                            6 * lines->verticalHeader()->defaultSectionSize() + 2 * lines->frameWidth());
    // The grids carry object names, so they can be found by name.
    lines->setObjectName(QStringLiteral("polozky"));
    // The total adds base plus VAT of every line; the recap groups the same values by rate, so the
    // recap's Celkem column adds up to this total, apart from floating-point rounding.
    double total = 0;
    for (int i = 0; i < inv.lines.size(); ++i) {
        const Row& r = inv.lines[i];
        put(lines, i, 0, r.text, false);
        put(lines, i, 1, amount(r.celkem), true);
        put(lines, i, 2, QString::number(r.dan) + QStringLiteral(" %"), true);
        put(lines, i, 3, amount(r.dph), true);
        put(lines, i, 4, amount(r.celkem + r.dph), true);
        total += r.celkem + r.dph;
    }

    const auto sums = vatTotals(inv);
    auto* recap = table({QStringLiteral("Sazba DPH"), QStringLiteral("Základ"), QStringLiteral("DPH"),
                         QStringLiteral("Celkem")},
                        int(sums.size()), false);
    recap->setObjectName(QStringLiteral("rekapitulace"));
    for (int i = 0; i < sums.size(); ++i) {
        const auto& [rate, s] = sums[i];
        put(recap, i, 0, QString::number(rate) + QStringLiteral(" %"), false);
        put(recap, i, 1, amount(s.base), true);
        put(recap, i, 2, amount(s.vat), true);
        put(recap, i, 3, amount(s.base + s.vat), true);
    }
    // With no scroll bars, adjusting to its contents and a fixed size policy, the recap grid is as
    // large as its rows and columns need and does not stretch.
    recap->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    recap->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    recap->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    recap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* buttons = new QDialogButtonBox;
    QPushButton* issueButton = buttons->addButton(QStringLiteral("Vystavit"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Zrušit"), QDialogButtonBox::RejectRole);
    // As the default button, "Vystavit" is the one pressed by Enter.
    issueButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(label(h.text));
    all->addWidget(lines, 1);
    auto* bottom = new QHBoxLayout;
    auto* recapBox = new QVBoxLayout;
    recapBox->addWidget(label(QStringLiteral("Rekapitulace DPH")));
    recapBox->addWidget(recap);
    bottom->addLayout(recapBox);
    bottom->addStretch();
    bottom->addWidget(
        label(QStringLiteral("Celkem k úhradě: ") + amount(total) + QStringLiteral(" Kč"), true), 0,
        Qt::AlignBottom);
    all->addLayout(bottom);
    all->addWidget(buttons);
    resize(780, 600);
}

} // namespace ivc
