#pragma once
// Time as the program waits on it: what the time is, and a call after a
// while on the event loop (never a nested loop). Tests put a clock in its
// place that they move on by hand.
#include <QDateTime>
#include <QObject>
#include <functional>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Calls fn after ms milliseconds, unless context is gone by then.
    virtual void after(int ms, QObject* context, std::function<void()> fn) = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    void after(int ms, QObject* context, std::function<void()> fn) override;
};
