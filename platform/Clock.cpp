/*
 * Gives the real current time and runs event-loop timers tied to a context object.
 */
#include "platform/Clock.h"

#include <QTimer>

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

void SystemClock::after(int ms, QObject* context, std::function<void()> fn) {
    QTimer::singleShot(ms, context, std::move(fn));
}
