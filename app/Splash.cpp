/*
 * Shows a frameless, always-on-top splash window centred on the primary screen and painted
 * entirely by paintEvent(). The injected Clock gives both the time the window was shown and the
 * delayed close, so elapsedMs() and closeWhenDue() measure against the same time source. start()
 * must come before closeWhenDue(): otherwise elapsedMs() stays 0 and the whole kMinimumMs is
 * waited.
 */
#include "app/Splash.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

Splash::Splash(Clock& clock)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), clock_(clock) {
    setObjectName(QStringLiteral("Splash"));
    // close() also deletes the window, so nothing may use it after the close has run, including
    // the delayed close from closeWhenDue().
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(300, 200);
}

void Splash::start() {
    // Without a primary screen the window keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    shownAt_ = clock_.now();
    show();
    // Painted before the connection blocks; no clicks are taken here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

qint64 Splash::elapsedMs() const {
    // Before start() the time is invalid, and 0 is returned instead of a difference.
    return shownAt_.isValid() ? shownAt_.msecsTo(clock_.now()) : 0;
}

void Splash::closeWhenDue() {
    // Called 1200 ms after start(), remaining is 1800 and the clock closes the window 1800 ms
    // later; called at 3500 ms, remaining is -500 and the window closes at once.
    const qint64 remaining = kMinimumMs - elapsedMs();
    if (remaining <= 0) {
        close();
        return;
    }
    clock_.after(int(remaining), this, [this] { close(); });
}

void Splash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xf4, 0xf1, 0xe6));
    g.setColorAt(1, QColor(0xc9, 0xd8, 0xe8));
    p.fillRect(rect(), g);
    p.setPen(QColor(0x1a, 0x2a, 0x5a));
    QFont big(QStringLiteral("DejaVu Sans"), 26, QFont::Bold);
    p.setFont(big);
    p.drawText(QRect(0, 40, width(), 50), Qt::AlignCenter, QStringLiteral("Noclex"));
    QFont small(QStringLiteral("DejaVu Sans"), 12);
    p.setFont(small);
    p.drawText(QRect(0, 95, width(), 30), Qt::AlignCenter, QStringLiteral("vyúčtování pokoje"));
    p.setPen(Qt::gray);
    p.drawText(QRect(0, 150, width(), 30), Qt::AlignCenter, QStringLiteral("Připojuji se k databázi…"));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1)); // the single frame line
}
