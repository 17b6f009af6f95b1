// tiskkh: the period dialog of the list of bills (TForm4).
#include "printing/tiskkh.h"

#include "core/ProfileFile.h"
#include "station/Workstation.h"
#include "widgets/CaptionPanel.h"
#include "widgets/DateEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

TForm4::TForm4(Workstation& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Hotel.účet / tisk seznamu"));
    auto* panel = new CaptionPanel(QStringLiteral("Parametry pro výstup seznamu vyúčtování"), false, this);
    panel->setObjectName(QStringLiteral("suiPanel1"));
    auto* period = new QGroupBox(QStringLiteral("Období tisku"), panel->content());
    auto* grid = new QGridLayout(period);
    DateEdit1 = new DateEdit(period);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit2 = new DateEdit(period);
    DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
    grid->addWidget(new QLabel(QStringLiteral("Tisk od data:"), period), 0, 0);
    grid->addWidget(DateEdit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tisk od data:"), period), 1, 0); // the form has it so twice
    grid->addWidget(DateEdit2, 1, 1);
    auto* scope = new QGroupBox(QStringLiteral(" Rozsah tisku "), panel->content());
    scope->setObjectName(QStringLiteral("typtis"));
    auto* items = new QVBoxLayout(scope);
    typtis = new QButtonGroup(this);
    const char* const choices[] = {"všechna vyúčtování", "jen vyučtování placená hotově",
                                   "jen vyúčtování placená kartou"};
    // Each button's id equals its index in choices, so choice() returns 0, 1 or 2 in that order;
    // button 0 is checked below so that a choice exists from the start.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(choices[i]), scope);
        typtis->addButton(button, i);
        items->addWidget(button);
    }
    typtis->button(0)->setChecked(true);
    auto* content = new QHBoxLayout(panel->content());
    content->addWidget(period);
    content->addWidget(scope);
    suiButton1 = new QPushButton(QStringLiteral("Tisk seznamu"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton2 = new QPushButton(QStringLiteral("Zpět"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    // Result 1 means print and 2 means back; done() maps any other result to 2.
    connect(suiButton1, &QPushButton::clicked, this, [this] { done(1); });
    connect(suiButton2, &QPushButton::clicked, this, [this] { done(2); });
    for (QPushButton* b : {suiButton1, suiButton2})
        b->setMinimumWidth(100);
    setMinimumWidth(480);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(panel);
    outer->addLayout(buttons);
    // Fades in from transparent, a step of 25 of 255 at a time.
    setWindowOpacity(0);
    fade_ = new QTimer(this);
    fade_->setInterval(15);
    connect(fade_, &QTimer::timeout, this, [this] {
        const double next = std::min(1.0, windowOpacity() + 25.0 / 255.0);
        setWindowOpacity(next);
        if (next >= 1.0)
            fade_->stop();
    });
}

int TForm4::choice() const {
    return typtis->checkedId();
}

// An index with no button gives null, and the current choice stays unchanged.
void TForm4::setChoice(int index) {
    if (QAbstractButton* b = typtis->button(index))
        b->setChecked(true);
}

// The dates are reloaded from the settings file at every showing, not only once, and the fade
// restarts from fully transparent.
void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    restoreDates();
    setWindowOpacity(0);
    fade_->start();
}

// Every way of closing passes through here, Esc and the window's close button included, since
// reject() calls done(0). So the dates are always saved, and any result other than 1 is reported
// as 2.
void TForm4::done(int result) {
    saveDates();
    fade_->stop();
    setWindowOpacity(0); // the next showing fades in again
    QDialog::done(result == 1 ? 1 : 2);
}

void TForm4::restoreDates() {
    const ProfileFile own(ws_.ownSettingsPath());
    // A missing key yields an empty string, which leaves the date box empty.
    DateEdit1->setText(own.readString(QStringLiteral("TForm4"), QStringLiteral("DateEdit1_Text"), QString()));
    DateEdit2->setText(own.readString(QStringLiteral("TForm4"), QStringLiteral("DateEdit2_Text"), QString()));
}

void TForm4::saveDates() {
    ProfileFile own(ws_.ownSettingsPath());
    // An empty date box is stored as an empty string rather than whatever text it shows, so the
    // next restore leaves it empty.
    own.writeString(QStringLiteral("TForm4"), QStringLiteral("DateEdit1_Text"),
                    DateEdit1->isEmpty() ? QString() : DateEdit1->text());
    own.writeString(QStringLiteral("TForm4"), QStringLiteral("DateEdit2_Text"),
                    DateEdit2->isEmpty() ? QString() : DateEdit2->text());
}
