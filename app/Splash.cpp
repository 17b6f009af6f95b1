#include "app/Splash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>

Splash::Splash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(300, 200);
}

void Splash::start() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    shownAt_.start();
    show();
    QCoreApplication::processEvents();
}

void Splash::closeWhenDue() {
    while (shownAt_.isValid() && shownAt_.elapsed() < kMinimumMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    close();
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
