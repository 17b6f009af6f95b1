// Unit3: the charge detail form (Tdetail).
#include "workspace/Unit3.h"

#include "core/Formats.h"
#include "core/Money.h"
#include "core/ProfileFile.h"
#include "db/DbError.h"
#include "db/WorkTable.h"
#include "platform/ModalRunner.h"
#include "station/ErrorGuard.h"
#include "station/Workstation.h"
#include "widgets/Calculator.h"
#include "widgets/DateEdit.h"
#include "workspace/Editing.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Caption of the form's messages: the default message set up below and the refusal that
// zapsatClick shows.
const QString kCaption = QStringLiteral("Hotel - úprava záznamu");

// The five charge types. The row's typ column holds only the first letter of an item, and both
// typeText and showType depend on that letter. If two items started with the same letter, showType
// would select the later one.
const QStringList kTypeItems{QStringLiteral("U ubytování"), QStringLiteral("S služby"),
                             QStringLiteral("P recepční prodej"), QStringLiteral("R restaurace"),
                             QStringLiteral("M místní poplatky")};

// The message oznam_ starts with: the form's caption, a stop icon and a single OK button that
// returns 1. showText in accommodationAmount shows its text this way.
Message detailMessageAtStart() {
    Message m;
    m.caption = kCaption;
    m.buttons = {{QStringLiteral("OK"), 1}};
    m.icon = MessageIcon::Stop;
    return m;
}

// A null column shows as an empty box, not as 0, so that rowValues can tell an empty receipt
// number apart from a 0 and store null.
QString numberText(const QVariant& v) {
    return v.isNull() ? QString() : formats::sqlNumber(v.toDouble());
}

// The value of an amount box: a number, 0 for an empty box.
double amountOf(const QLineEdit* box, bool* ok = nullptr) {
    double v = 0;
    // Text that cannot be parsed also gives 0. Callers that must tell it apart from a real 0 pass
    // ok, as itemTotal, vatOfRate and unstorableField do.
    const bool parsed = money::parseAmount(box->text(), &v);
    if (ok)
        *ok = parsed;
    return parsed ? v : 0;
}

// An empty editor gives a null date variant, so the column is stored as null rather than as an
// invalid date.
QVariant dateOf(const DateEdit* box) {
    return box->isEmpty() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(box->date());
}

} // namespace

// The message dialog is built on the workstation's prompter, with the stop-icon message as its
// default.
Tdetail::Tdetail(Workstation& ws, QWidget* parent)
    : QDialog(parent), ws_(ws), oznam_(ws.seams.prompter, detailMessageAtStart()) {
    setObjectName(QStringLiteral("detail"));
    setWindowTitle(QStringLiteral("Hotel - detail účtu"));
    buildControls();
}

void Tdetail::buildControls() {
    // Every line edit gets this dialog as its event filter, so losing focus reaches leaveControl
    // and recalculates.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->installEventFilter(this);
        return e;
    };
    suiDBEdit1 = edit("suiDBEdit1");
    suiDBEdit11 = edit("suiDBEdit11");
    suiDBEdit2 = edit("suiDBEdit2");
    for (QLineEdit* readOnly : {suiDBEdit1, suiDBEdit11, suiDBEdit2}) {
        readOnly->setReadOnly(true);
        readOnly->setFocusPolicy(Qt::ClickFocus); // the tab key passes them by
    }
    suiDBEdit10 = edit("suiDBEdit10");
    suiDBComboBox1 = new QComboBox(this);
    suiDBComboBox1->setObjectName(QStringLiteral("suiDBComboBox1"));
    // A list to choose from, nothing typed: only the five types are charges.
    suiDBComboBox1->setEditable(false);
    suiDBComboBox1->addItems(kTypeItems);
    suiDBComboBox1->installEventFilter(this);
    // activated fires only on a choice the clerk makes, not on setCurrentIndex in showType, so
    // picking a type enables or disables the stay fields at once.
    connect(suiDBComboBox1, &QComboBox::activated, this,
            [this] { guard::run(ws_, [this] { leaveControl(suiDBComboBox1); }); });
    suiDBEdit9 = edit("suiDBEdit9");
    suiDBEdit3 = edit("suiDBEdit3");
    suiDBEdit4 = edit("suiDBEdit4");
    suiDBEdit5 = edit("suiDBEdit5");
    suiDBEdit6 = edit("suiDBEdit6");
    suiDBEdit7 = edit("suiDBEdit7");
    suiNumberEdit1 = edit("suiNumberEdit1");
    suiNumberEdit2 = edit("suiNumberEdit2");
    // The rate boxes accept zero to two digits, so a rate runs from 0 to 99 or is empty.
    // ClickFocus keeps them out of the tab order.
    for (QLineEdit* rate : {suiNumberEdit1, suiNumberEdit2}) {
        rate->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), rate));
        rate->setFocusPolicy(Qt::ClickFocus);
        rate->setFixedWidth(30);
    }
    // These starting rates serve only as defaults: restoreRates in FormShow replaces them with the
    // stored ones when any are stored.
    suiNumberEdit1->setText(QStringLiteral("5"));
    suiNumberEdit2->setText(QStringLiteral("22"));
    suidbedit12 = new DateEdit(this);
    suidbedit12->setObjectName(QStringLiteral("suidbedit12"));
    suidbedit12->setToolTip(QStringLiteral("Vyberte datum od"));
    suidbedit13 = new DateEdit(this);
    suidbedit13->setObjectName(QStringLiteral("suidbedit13"));
    suidbedit13->setToolTip(QStringLiteral("Vyberte datum do"));
    suidbedit12->installEventFilter(this);
    suidbedit13->installEventFilter(this);
    suiDBEdit14 = edit("suiDBEdit14");
    // The item total is a bold label, not an editor, so the clerk cannot type over what itemTotal
    // works out.
    suiDBEdit15 = new QLabel(this);
    suiDBEdit15->setObjectName(QStringLiteral("suiDBEdit15"));
    QFont bold = suiDBEdit15->font();
    bold.setBold(true);
    suiDBEdit15->setFont(bold);
    suiDBEdit15->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    suiDBEdit15->setTextFormat(Qt::PlainText);

    auto* grid = new QGridLayout;
    auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    int r = 0;
    // Each call fills the next grid row: the label in column 0, the control in column 1, an
    // optional extra widget in column 2.
    auto row = [&](const QString& text, QWidget* w, QWidget* extra = nullptr) {
        grid->addWidget(label(text), r, 0);
        grid->addWidget(w, r, 1);
        if (extra)
            grid->addWidget(extra, r, 2);
        ++r;
    };
    row(QStringLiteral("Číslo vyúčtování"), suiDBEdit1);
    row(QStringLiteral("Číslo hosta"), suiDBEdit11);
    row(QStringLiteral("Číslo pokoje"), suiDBEdit2);
    row(QStringLiteral("Číslo účtenky"), suiDBEdit10);
    row(QStringLiteral("Typ"), suiDBComboBox1);
    row(QStringLiteral("Text"), suiDBEdit9);
    auto rateBox = [&](QLineEdit* rate) {
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(label(QStringLiteral("Sazba DPH")));
        h->addWidget(rate);
        return box;
    };
    row(QStringLiteral("Celkem v nižší DPH"), suiDBEdit3, rateBox(suiNumberEdit1));
    row(QStringLiteral("DPH nižší"), suiDBEdit4);
    row(QStringLiteral("Celkem ve vyšší DPH"), suiDBEdit5, rateBox(suiNumberEdit2));
    row(QStringLiteral("DPH vyšší"), suiDBEdit6);
    row(QStringLiteral("Celkem bez DPH"), suiDBEdit7);
    // The stay labels are kept in stayLabels so that enableStay can grey them together with their
    // editors.
    for (auto [text, w] : {std::pair<QString, QWidget*>{QStringLiteral("Od data"), suidbedit12},
                           {QStringLiteral("Do data"), suidbedit13},
                           {QStringLiteral("Za noc"), suiDBEdit14}}) {
        QLabel* l = label(text);
        stayLabels << l;
        grid->addWidget(l, r, 0);
        grid->addWidget(w, r, 1);
        ++r;
    }
    // The total spans columns 1 and 2, under both the amounts and the rate boxes.
    grid->addWidget(suiDBEdit15, r++, 1, 1, 2);

    suiButton2 = new QPushButton(QStringLiteral("Kalkulačka"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    suiButton1 = new QPushButton(QStringLiteral("Zapsat"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton3 = new QPushButton(QStringLiteral("Zpět"), this);
    suiButton3->setObjectName(QStringLiteral("suiButton3"));
    // With autoDefault off, Enter in a field does not press one of these buttons.
    for (QPushButton* b : {suiButton2, suiButton1, suiButton3})
        b->setAutoDefault(false);
    connect(suiButton1, &QPushButton::clicked, this, [this] { guard::run(ws_, [this] { zapsatClick(); }); });
    // "Zpět" closes with result 2 and writes nothing. done still saves the rates.
    connect(suiButton3, &QPushButton::clicked, this, [this] { done(2); });
    connect(suiButton2, &QPushButton::clicked, this,
            [this] { guard::run(ws_, [this] { kalkulackaClick(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(suiButton2);
    buttons->addStretch(1);
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton3);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    // The tab key visits the editable fields in the order the clerk fills them.
    QList<QWidget*> order{suiDBEdit10, suiDBComboBox1, suiDBEdit9,  suiDBEdit3,  suiDBEdit4, suiDBEdit5,
                          suiDBEdit6,  suiDBEdit7,     suidbedit12, suidbedit13, suiDBEdit14};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void Tdetail::openRow(qint64 key) {
    // readRow gives the values by position only; the column names come from readRows just below.
    const std::optional<QVariantList> values = worktable::readRow(ws_.mshotel, ws_.bill.pracTab, key);
    if (!values)
        throw DbError(QStringLiteral("Položka pracovní tabulky už neexistuje."));
    const worktable::Rows shape = worktable::readRows(ws_.mshotel, ws_.bill.pracTab);
    row_.clear();
    // Names are lower-cased so that showRow and rowValues can use lower-case keys whatever case
    // the table uses. The loop stops at the shorter of the two lists.
    for (int i = 0; i < shape.fields.size() && i < values->size(); ++i)
        row_.insert(shape.fields[i].toLower(), values->at(i));
    key_ = key;
    showRow();
}

// With key_ at -1, post does nothing, so the defaults are stored only when zapsatClick inserts
// them.
void Tdetail::openNew(const QVariantMap& defaults) {
    row_ = defaults;
    key_ = -1;
    new_ = true;
    showRow();
}

void Tdetail::closeRow() {
    // Resetting both key_ and new_ makes isRowOpen false.
    key_ = -1;
    new_ = false;
    row_.clear();
}

void Tdetail::showRow() {
    // A column missing from row_ gives a null variant and so an empty box.
    suiDBEdit1->setText(row_.value(QStringLiteral("cislouctu")).toString());
    suiDBEdit11->setText(numberText(row_.value(QStringLiteral("cisloz"))));
    suiDBEdit2->setText(row_.value(QStringLiteral("pokoj")).toString());
    suiDBEdit10->setText(numberText(row_.value(QStringLiteral("uctenka"))));
    showType(row_.value(QStringLiteral("typ")).toString());
    suiDBEdit9->setText(row_.value(QStringLiteral("text")).toString());
    suiDBEdit3->setText(numberText(row_.value(QStringLiteral("celkem_5"))));
    suiDBEdit4->setText(numberText(row_.value(QStringLiteral("dan_5"))));
    suiDBEdit5->setText(numberText(row_.value(QStringLiteral("celkem_23"))));
    suiDBEdit6->setText(numberText(row_.value(QStringLiteral("dan_23"))));
    suiDBEdit7->setText(numberText(row_.value(QStringLiteral("celkem_0"))));
    suidbedit12->setDate(row_.value(QStringLiteral("odda")).toDate());
    suidbedit13->setDate(row_.value(QStringLiteral("doda")).toDate());
    suiDBEdit14->setText(numberText(row_.value(QStringLiteral("zapokoj"))));
    // total_ holds the stored total until itemTotal recalculates it, and rowValues writes total_
    // back as celkem.
    total_ = row_.value(QStringLiteral("celkem")).toDouble();
    suiDBEdit15->setText(formats::formatFloat(QStringLiteral("#####0.00"), total_));
}

void Tdetail::setPricePerNight(double value) {
    // Only the box changes; FormShow then recomputes the accommodation amount from it when the
    // type is "U" and the stay is complete.
    suiDBEdit14->setText(formats::sqlNumber(value));
}

// A type other than the five, as an older row may have one, is shown as
// its letter but cannot be chosen.
void Tdetail::showType(const QString& typ) {
    // Removes the extra item a previously shown row may have added, so there is never more than
    // one item beyond the five.
    while (suiDBComboBox1->count() > kTypeItems.size())
        suiDBComboBox1->removeItem(suiDBComboBox1->count() - 1);
    int index = -1;
    // An empty typ matches nothing and leaves index -1: nothing is selected and typeText returns
    // "".
    for (int i = 0; i < kTypeItems.size() && !typ.isEmpty(); ++i)
        if (kTypeItems[i].left(1) == typ)
            index = i;
    if (index < 0 && !typ.isEmpty()) {
        suiDBComboBox1->addItem(typ);
        index = suiDBComboBox1->count() - 1;
        // Example: typ "X" appends item "X" at index 5, disabled so it cannot be picked from the
        // list, and selects it. typeText then gives "X", and post leaves the stored type as it is.
        if (auto* items = qobject_cast<QStandardItemModel*>(suiDBComboBox1->model()))
            items->item(index)->setFlags(Qt::NoItemFlags);
    }
    suiDBComboBox1->setCurrentIndex(index);
}

// An empty receipt number becomes a null double, while an amount box that cannot be parsed becomes
// 0. zapsatClick reports such a box through unstorableField before writing.
QVariantMap Tdetail::rowValues() const {
    const QString receipt = suiDBEdit10->text().trimmed();
    return {{QStringLiteral("uctenka"),
             receipt.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(amountOf(suiDBEdit10))},
            {QStringLiteral("typ"), typeText()},
            {QStringLiteral("text"), suiDBEdit9->text()},
            {QStringLiteral("celkem_5"), amountOf(suiDBEdit3)},
            {QStringLiteral("dan_5"), amountOf(suiDBEdit4)},
            {QStringLiteral("celkem_23"), amountOf(suiDBEdit5)},
            {QStringLiteral("dan_23"), amountOf(suiDBEdit6)},
            {QStringLiteral("celkem_0"), amountOf(suiDBEdit7)},
            {QStringLiteral("odda"), dateOf(suidbedit12)},
            {QStringLiteral("doda"), dateOf(suidbedit13)},
            {QStringLiteral("zapokoj"), amountOf(suiDBEdit14)},
            {QStringLiteral("celkem"), total_}};
}

void Tdetail::post() {
    // Only an existing row is written; for a new charge, zapsatClick inserts.
    if (key_ < 0)
        return;
    QVariantMap values = rowValues();
    // A type the form does not offer stays as stored; it is never written
    // from here.
    if (!workspace::isChargeType(values.value(QStringLiteral("typ")).toString()))
        values.remove(QStringLiteral("typ"));
    worktable::updateRow(ws_.mshotel, ws_.bill.pracTab, key_, values);
}

void Tdetail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs under guard::run, like the form's other handlers, after the base class has
    // shown the dialog.
    guard::run(ws_, [this] { FormShow(); });
}

void Tdetail::FormShow() {
    oznam_.setStyle(styleName(ws_.settings.uiStyle));
    // The rates must be restored before accommodationAmount, because the lower rate decides the
    // VAT it writes.
    restoreRates();
    enableStay();
    if (typeText() == QStringLiteral("U") && accommodationApplies()) {
        accommodationAmount();
        itemTotal();
    }
    // Tag 9 disables "Zapsat" only. The recomputation above and post below run whatever Tag is.
    suiButton1->setEnabled(Tag != 9);
    post(); // an existing row only: a new one is stored by "Zapsat" alone
}

void Tdetail::done(int result) {
    // Every close through done stores the rates: "Zapsat" (result 1), "Zpět" (2) or any other
    // close that calls done.
    saveRates();
    QDialog::done(result);
}

// The field keeps the first letter of the item chosen.
QString Tdetail::typeText() const {
    // Gives "" when nothing is selected. For the extra item showType adds, it gives that item's
    // own first letter.
    return suiDBComboBox1->currentIndex() < 0 ? QString() : suiDBComboBox1->currentText().left(1);
}

void Tdetail::enableStay() {
    // Only type "U" has a stay; for any other type its dates, price and labels are greyed out.
    const bool stay = typeText() == QStringLiteral("U");
    for (QWidget* w : {static_cast<QWidget*>(suidbedit12), static_cast<QWidget*>(suidbedit13),
                       static_cast<QWidget*>(suiDBEdit14)})
        w->setEnabled(stay);
    for (QLabel* l : stayLabels)
        l->setEnabled(stay);
}

bool Tdetail::accommodationApplies() const {
    // A price that cannot be parsed counts as 0, so it disables the recomputation just as an empty
    // price does.
    return amountOf(suiDBEdit14) != 0 && !suidbedit12->isEmpty() && !suidbedit13->isEmpty() &&
           suidbedit12->date().isValid() && suidbedit13->date().isValid();
}

// Accommodation is charged at the lower rate: price per night times the
// nights. A stay whose last day is before its first gives no amount at all.
void Tdetail::accommodationAmount() {
    // Example: from the 1st to the 4th is 3 nights; at 1200 per night, 3600 goes into the
    // lower-rate total. The same day twice gives 0 nights and an amount of 0.
    const qint64 nights = suidbedit12->date().daysTo(suidbedit13->date());
    if (nights < 0) {
        oznam_.showText(QStringLiteral("Datum do je před datem od! Částka za ubytování se nezměnila."));
        return;
    }
    const double amount = amountOf(suiDBEdit14) * double(nights);
    suiDBEdit3->setText(formats::sqlNumber(amount));
    bool ok = false;
    const double rate = suiNumberEdit1->text().toDouble(&ok);
    suiDBEdit4->setText(
        formats::formatFloat(QStringLiteral("####0.00"), ok ? money::vatOf(amount, rate) : 0));
}

void Tdetail::itemTotal() {
    bool ok5 = false, ok23 = false, ok0 = false;
    // Only the three totals are added, never the VAT boxes. Example: 3600 + 500 + 0 shows as
    // "4100.00". If any of the three cannot be parsed, the total is 0.
    double total = amountOf(suiDBEdit3, &ok5) + amountOf(suiDBEdit5, &ok23) + amountOf(suiDBEdit7, &ok0);
    if (!ok5 || !ok23 || !ok0)
        total = 0;
    total_ = total;
    suiDBEdit15->setText(formats::formatFloat(QStringLiteral("#####0.00"), total));
}

void Tdetail::vatOfRate(QLineEdit* total, QLineEdit* rate, QLineEdit* vat) {
    // With an empty total or rate, the VAT box keeps its text, but the item total is still
    // recalculated.
    if (!total->text().trimmed().isEmpty() && !rate->text().isEmpty()) {
        bool ok = false;
        const double gross = amountOf(total, &ok);
        bool rateOk = false;
        const double percent = rate->text().toDouble(&rateOk);
        vat->setText(formats::formatFloat(QStringLiteral("####0.00"),
                                          ok && rateOk ? money::vatOf(gross, percent) : 0));
    }
    itemTotal();
}

void Tdetail::leaveControl(QObject* control) {
    // The control that lost focus, or the combo box when a type is picked, decides which
    // recalculation runs. A rate box recalculates its own VAT pair.
    if (control == suiDBComboBox1) {
        enableStay();
    } else if (control == suiDBEdit3 || control == suiNumberEdit1) {
        vatOfRate(suiDBEdit3, suiNumberEdit1, suiDBEdit4);
    } else if (control == suiDBEdit5 || control == suiNumberEdit2) {
        vatOfRate(suiDBEdit5, suiNumberEdit2, suiDBEdit6);
    } else if (control == suiDBEdit7) {
        itemTotal();
    } else if (control == suiDBEdit14 || control == suidbedit12 || control == suidbedit13) {
        if (typeText() == QStringLiteral("U") && accommodationApplies())
            accommodationAmount();
        itemTotal();
    }
}

bool Tdetail::eventFilter(QObject* watched, QEvent* event) {
    // Only focus leaving while the form is visible recalculates, so building and closing the form
    // trigger nothing. The event is always passed on, never consumed.
    if (event->type() == QEvent::FocusOut && isVisible())
        guard::run(ws_, [this, watched] { leaveControl(watched); });
    return QDialog::eventFilter(watched, event);
}

QString Tdetail::unstorableField() const {
    const QList<std::pair<const QLineEdit*, QString>> amounts{
        {suiDBEdit10, QStringLiteral("Číslo účtenky")}, {suiDBEdit3, QStringLiteral("Celkem v nižší DPH")},
        {suiDBEdit4, QStringLiteral("DPH nižší")},      {suiDBEdit5, QStringLiteral("Celkem ve vyšší DPH")},
        {suiDBEdit6, QStringLiteral("DPH vyšší")},      {suiDBEdit7, QStringLiteral("Celkem bez DPH")},
        {suiDBEdit14, QStringLiteral("Za noc")}};
    // The boxes are checked in form order, and only the first one that fails is reported.
    for (const auto& [box, name] : amounts) {
        bool ok = false;
        amountOf(box, &ok);
        if (!ok)
            return QStringLiteral("Pole \"") + name +
                   QStringLiteral("\" musí obsahovat číslo (desetinná tečka).");
    }
    for (const auto& [box, name] :
         {std::pair<const DateEdit*, QString>{suidbedit12, QStringLiteral("Od data")},
          {suidbedit13, QStringLiteral("Do data")}})
        if (!box->isEmpty() && !box->date().isValid())
            return QStringLiteral("Pole \"") + name + QStringLiteral("\" neobsahuje platné datum.");
    return QString();
}

void Tdetail::zapsatClick() {
    // "Zapsat" by the keyboard leaves the box being typed in, as a click does.
    if (QWidget* typing = focusWidget())
        leaveControl(typing);
    // Everything is checked before anything is written, and the row is
    // written before the form closes: what the server refuses is shown
    // with the typed values still in the form, and no row is left half
    // written or blank.
    QString problem = workspace::chargeProblem(ws_, rowValues());
    // chargeProblem is checked first; the field check runs only when it finds nothing.
    if (problem.isEmpty())
        problem = unstorableField();
    if (!problem.isEmpty()) {
        oznam_.ask(MessageIcon::Stop, kCaption, problem, {{QStringLiteral("OK"), 1}});
        return;
    }
    if (new_) {
        // The new row's key is kept in key_ and new_ is cleared, so after closing, rowKey gives
        // the stored row.
        key_ = workspace::insertCharge(ws_, rowValues());
        new_ = false;
    } else {
        post();
    }
    done(1);
}

void Tdetail::kalkulackaClick() {
    // The calculator is only a tool for the clerk: nothing it works out is put into the form.
    QDialog calculator(this);
    calculator.setObjectName(QStringLiteral("RxCalculator1"));
    calculator.setWindowTitle(QStringLiteral("Kalkulačka"));
    auto* layout = new QVBoxLayout(&calculator);
    layout->addWidget(new Calculator(&calculator));
    calculator.resize(200, 260);
    ws_.seams.modal.run(calculator);
}

void Tdetail::restoreRates() {
    // The rates live in section "Tdetail" of the workstation's own settings file. The text now in
    // each box is the default when no value is stored.
    const ProfileFile own(ws_.ownSettingsPath());
    const QString section = QStringLiteral("Tdetail");
    suiNumberEdit1->setText(
        own.readString(section, QStringLiteral("suiNumberEdit1_Text"), suiNumberEdit1->text()));
    suiNumberEdit2->setText(
        own.readString(section, QStringLiteral("suiNumberEdit2_Text"), suiNumberEdit2->text()));
}

void Tdetail::saveRates() {
    // Both rates are written on every close, changed or not.
    ProfileFile own(ws_.ownSettingsPath());
    const QString section = QStringLiteral("Tdetail");
    own.writeString(section, QStringLiteral("suiNumberEdit1_Text"), suiNumberEdit1->text());
    own.writeString(section, QStringLiteral("suiNumberEdit2_Text"), suiNumberEdit2->text());
}
