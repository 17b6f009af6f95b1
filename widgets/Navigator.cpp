/*
 * Builds six tool buttons in a row, each with an object name, a symbol and a Czech tooltip. A
 * click emits clicked with the button's index taken as a Navigator::Button.
 */
#include "widgets/Navigator.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

Navigator::Navigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    struct Spec {
        const char* name;
        const char* hint;
        const char* text;
    };
    const Spec specs[6] = {{"first", "první", "|◀"}, {"prior", "předchozí", "◀"},
                           {"next", "další", "▶"},   {"last", "poslední", "▶|"},
                           {"insert", "nový", "+"},  {"delete", "smazat", "−"}};
    // The order of specs must follow the Button enum, because i is both the emitted value and the
    // index into buttons_.
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(specs[i].name));
        b->setText(QString::fromUtf8(specs[i].text));
        b->setToolTip(QString::fromUtf8(specs[i].hint));
        b->setMinimumWidth(34);
        connect(b, &QToolButton::clicked, this, [this, i] { Q_EMIT clicked(Button(i)); });
        layout->addWidget(b);
        buttons_[i] = b;
    }
    // The stretch keeps the buttons packed at the left.
    layout->addStretch(1);
}
