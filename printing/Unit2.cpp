// Unit2: the currency dialog of the bill printout (TForm2).
#include "printing/Unit2.h"

#include "core/Formats.h"
#include "core/Money.h"
#include "db/DbError.h"
#include "station/ErrorGuard.h"
#include "station/Workstation.h"
#include "widgets/CaptionPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNoConversion = 4;

// A number as the rate and amount edits are read: the whole text is one
// decimal number with an optional sign, point and exponent (blanks around it
// are allowed); no comma, no grouping, nothing too large for a double.
bool readNumber(const QString& text, double* value) {
    static const QRegularExpression number(
        QStringLiteral("^ *[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)? *$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QString quoted(const QString& text) {
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

} // namespace

TForm2::TForm2(Workstation& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Přepočet měny"));
    buildControls();
    setFixedSize(411, 220);
    // The edits of the lines not in use show the panel through them, whatever
    // the look and feel gives edits: only the chosen line looks open.
    setStyleSheet(QStringLiteral("QLineEdit:disabled { background: transparent; color: gray; }"));
}

void TForm2::buildControls() {
    suiPanel1 = new CaptionPanel(QStringLiteral("Vyberte měnu a doplňte kurs"), false, this);
    suiPanel1->setObjectName(QStringLiteral("suiPanel1"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(suiPanel1);

    QWidget* content = suiPanel1->content();
    LMDRadioGroup1 = new QGroupBox(content);
    LMDRadioGroup1->setObjectName(QStringLiteral("LMDRadioGroup1"));
    auto* items = new QVBoxLayout(LMDRadioGroup1);
    items->setContentsMargins(6, 4, 6, 4);
    items->setSpacing(0);
    currencies_ = new QButtonGroup(this);
    const QStringList names{QStringLiteral("americký dolar"), QStringLiteral("britská libra"),
                            QStringLiteral("švýcarský frank"), QStringLiteral("euro"),
                            QStringLiteral("bez přepočtu")};
    constexpr int kRowHeight = 24;
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QRadioButton(names[i], LMDRadioGroup1);
        item->setFixedHeight(kRowHeight);
        item->installEventFilter(this);
        currencies_->addButton(item, i);
        items->addWidget(item);
    }
    items->addStretch(1);
    currencies_->button(kNoConversion)->setChecked(true);
    connect(currencies_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            guard::run(ws_, [this] { LMDRadioGroup1Click(); });
    });

    // The lines stand beside the first four items of the group; how far down
    // that is depends on the look and feel (alignLinesWithItems).
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    linesLayout_ = grid;
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(6);
    auto label = [&](const char* name) {
        auto* l = new QLabel(QStringLiteral("0.00 Kč"), content);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFixedHeight(kRowHeight);
        l->setMinimumWidth(80);
        return l;
    };
    auto edit = [&](const char* name, int width, const QString& hint) {
        auto* e = new QLineEdit(QStringLiteral("0.00"), content);
        e->setObjectName(QLatin1String(name));
        e->setFixedSize(width, kRowHeight - 2);
        e->setToolTip(hint);
        return e;
    };
    const QString rateHint = QStringLiteral("Kurs: kolik Kč stojí jednotka měny");
    const QString amountHint = QStringLiteral("Částka v měně");
    Label1 = label("Label1");
    Label2 = label("Label2");
    Label3 = label("Label3");
    Label4 = label("Label4");
    MaskEdit1 = edit("MaskEdit1", 64, rateHint);
    MaskEdit2 = edit("MaskEdit2", 64, rateHint);
    MaskEdit3 = edit("MaskEdit3", 64, rateHint);
    MaskEdit4 = edit("MaskEdit4", 64, rateHint);
    MaskEdit6 = edit("MaskEdit6", 76, amountHint);
    MaskEdit7 = edit("MaskEdit7", 76, amountHint);
    MaskEdit8 = edit("MaskEdit8", 76, amountHint);
    MaskEdit9 = edit("MaskEdit9", 76, amountHint);
    lines_ = {{Label1, MaskEdit1, MaskEdit6, names[0]},
              {Label2, MaskEdit2, MaskEdit7, names[1]},
              {Label3, MaskEdit3, MaskEdit8, names[2]},
              {Label4, MaskEdit4, MaskEdit9, names[3]}};
    for (int r = 0; r < lines_.size(); ++r) {
        const Line& line = lines_[r];
        line.rate->installEventFilter(this);
        grid->addWidget(line.crowns, r, 0);
        grid->addWidget(line.rate, r, 1);
        grid->addWidget(line.amount, r, 2);
        grid->setRowMinimumHeight(r, kRowHeight);
    }
    grid->setRowStretch(lines_.size(), 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(LMDRadioGroup1);
    middle->addLayout(grid, 1);

    suiButton2 = new QPushButton(QStringLiteral("Tisk"), content);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    suiButton3 = new QPushButton(QStringLiteral("Smazat"), content);
    suiButton3->setObjectName(QStringLiteral("suiButton3"));
    suiButton1 = new QPushButton(QStringLiteral("Zpět"), content);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {suiButton2, suiButton3, suiButton1}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(75);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    connect(suiButton2, &QPushButton::clicked, this,
            [this] { guard::run(ws_, [this] { LMDButton1Click(); }); });
    connect(suiButton3, &QPushButton::clicked, this,
            [this] { guard::run(ws_, [this] { LMDButton2Click(); }); });
    connect(suiButton1, &QPushButton::clicked, this, [this] { done(2); });

    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(8, 6, 8, 8);
    body->addLayout(middle, 1);
    body->addLayout(buttons);

    // The tab key goes from the choice through rate and amount of each line,
    // top down, to the buttons.
    QList<QWidget*> order;
    for (QAbstractButton* item : currencies_->buttons())
        order << item;
    for (const Line& line : lines_)
        order << line.rate << line.amount;
    order << suiButton2 << suiButton3 << suiButton1;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

int TForm2::currencyIndex() const {
    return currencies_->checkedId();
}

void TForm2::setCurrencyIndex(int index) {
    QAbstractButton* item = currencies_->button(index);
    if (!item)
        return;
    // A click puts the focus on the item first, so leaving whatever had it
    // runs as it does for the clerk.
    if (isVisible())
        item->setFocus(Qt::MouseFocusReason);
    item->click();
}

QRadioButton* TForm2::currencyButton(int index) const {
    return qobject_cast<QRadioButton*>(currencies_->button(index));
}

QString TForm2::amountText() const {
    const Line* line = chosenLine();
    return line ? line->amount->text() : QString();
}

const TForm2::Line* TForm2::chosenLine() const {
    const int index = currencyIndex();
    return index >= 0 && index < lines_.size() ? &lines_[index] : nullptr;
}

void TForm2::reject() {
    done(2);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    alignLinesWithItems();
    centreOnOwner();
    guard::run(ws_, [this] { FormShow(); });
}

void TForm2::alignLinesWithItems() {
    layout()->activate();
    QWidget* content = suiPanel1->content();
    const QRect item =
        currencyButton(0)->geometry().translated(currencyButton(0)->parentWidget()->mapTo(content, QPoint()));
    const int offset = item.center().y() - MaskEdit1->geometry().center().y();
    if (offset == 0)
        return;
    QMargins margins = linesLayout_->contentsMargins();
    margins.setTop(std::max(0, margins.top() + offset));
    linesLayout_->setContentsMargins(margins);
    layout()->activate();
}

// The dialog belongs to the window it is shown over: its parent's, or else
// the one that was active when it opened (the main window).
void TForm2::centreOnOwner() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    if (!owner || owner == this || !owner->isVisible())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    move(frame.topLeft());
}

// Every bill starts without an amount; the currency and the rates are the
// ones of the previous bill. The look and feel is the application's style
// sheet, the same as the main window's.
void TForm2::FormShow() {
    disableEditsAndClearAmounts();
    if (const Line* line = chosenLine()) {
        line->rate->setEnabled(true);
        line->amount->setEnabled(true);
        line->crowns->setText(crownTotalText());
    }
    currencies_->checkedButton()->setFocus();
}

// All edits are disabled but those of the chosen line, which are enabled in
// the same step: disabling the edit the focus is just moving into would
// send the focus on.
void TForm2::disableEditsAndClearAmounts() {
    const Line* chosen = chosenLine();
    for (const Line& line : lines_) {
        line.rate->setEnabled(&line == chosen && line.rate->isEnabled());
        line.amount->setEnabled(&line == chosen && line.amount->isEnabled());
        line.amount->setText(QStringLiteral("0.00"));
    }
}

QString TForm2::crownTotalText() const {
    return formats::formatFloat(QStringLiteral("###0.00"), money::roundHalfEven(ws_.bill.sumaUctu));
}

// The line's crown total, as shown, in the currency at the rate.
double TForm2::converted(const Line& line, double rate) const {
    double crowns = 0;
    if (!readNumber(line.crowns->text(), &crowns))
        throw InputError(QStringLiteral("Částka v Kč u měny ") + quoted(line.currency) +
                         QStringLiteral(" není číslo: ") + quoted(line.crowns->text()) + QStringLiteral("."));
    const double amount = crowns / rate;
    if (!std::isfinite(amount))
        throw InputError(QStringLiteral("Kurs měny ") + quoted(line.currency) +
                         QStringLiteral(" je tak malý, že částku v ní nelze spočítat."));
    return amount;
}

void TForm2::LMDRadioGroup1Click() {
    disableEditsAndClearAmounts();
    for (const Line& line : lines_)
        line.crowns->setText(QStringLiteral("0.00"));
    const Line* line = chosenLine();
    if (!line)
        return;
    line->rate->setEnabled(true);
    line->amount->setEnabled(true);
    line->crowns->setText(crownTotalText());
    // Leaving the choice resets the amount; the rate fills it in again, so a
    // rate kept from the previous bill gives the amount at once.
    line->amount->setFocus();
    leaveRate(*line);
}

void TForm2::LMDRadioGroup1Exit() {
    disableEditsAndClearAmounts();
    if (const Line* line = chosenLine()) {
        line->rate->setEnabled(true);
        line->amount->setEnabled(true);
    }
}

// The amount is rounded up to the next whole unit, unless it is less than a
// hundredth above one: what the guest pays in cash covers the bill.
void TForm2::leaveRate(const Line& line) {
    double rate = 0;
    if (!readNumber(line.rate->text(), &rate)) {
        line.rate->setText(QStringLiteral("0.00"));
        return;
    }
    if (rate == 0)
        return;
    line.amount->setText(formats::formatFloat(QStringLiteral("#####0"), converted(line, rate) + 0.49));
}

// "Tisk": an amount left at 0 is the crown total at the rate, to the nearest
// whole unit.
void TForm2::LMDButton1Click() {
    if (const Line* line = chosenLine()) {
        auto numberIn = [line](QLineEdit* edit, const QString& what) {
            double value = 0;
            if (!readNumber(edit->text(), &value)) {
                edit->setFocus();
                edit->selectAll();
                throw InputError(what + quoted(line->currency) + QStringLiteral(" není číslo: ") +
                                 quoted(edit->text()) +
                                 QStringLiteral(". Zapište číslo s desetinnou tečkou."));
            }
            return value;
        };
        const double rate = numberIn(line->rate, QStringLiteral("Kurs měny "));
        const double amount = numberIn(line->amount, QStringLiteral("Částka v měně "));
        if (rate != 0 && amount == 0)
            line->amount->setText(formats::formatFloat(QStringLiteral("#####0.00"),
                                                       money::roundHalfEven(converted(*line, rate))));
    }
    done(1);
}

void TForm2::LMDButton2Click() {
    for (const Line& line : lines_)
        line.amount->setText(QStringLiteral("0.00"));
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // An arrow key chooses the next or previous item as a click on it does,
    // so the focus goes on into its amount edit.
    if (event->type() == QEvent::KeyPress && qobject_cast<QRadioButton*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
                         : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                                     : 0;
        if (step != 0) {
            const int index = currencies_->id(static_cast<QAbstractButton*>(watched)) + step;
            if (currencies_->button(index))
                setCurrencyIndex(index);
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && isVisible()) {
        // Another window coming to the front or a context menu opening does
        // not leave the control.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (const Line& line : lines_)
                if (watched == line.rate && line.rate->isEnabled())
                    guard::run(ws_, [this, &line] { leaveRate(line); });
            // Moving between the items stays within the choice.
            if (qobject_cast<QRadioButton*>(watched) &&
                !LMDRadioGroup1->isAncestorOf(QApplication::focusWidget()))
                guard::run(ws_, [this] { LMDRadioGroup1Exit(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}
