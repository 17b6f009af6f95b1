/*
 * Holds its own time in current and the calls queued by after(), each due at current plus its
 * delay. advance() moves current on, then runs the due calls in queue order, not in due order, and
 * drops any call whose context object is gone.
 */
#pragma once
// A clock that moves only when the test moves it; calls due on the way run
// in order.
#include "platform/Clock.h"

#include <QPointer>
#include <vector>

class ManualClock : public Clock {
public:
    QDateTime current = QDateTime(QDate(2026, 3, 3), QTime(10, 15, 30));

    QDateTime now() const override { return current; }
    void after(int ms, QObject* context, std::function<void()> fn) override {
        pending_.push_back({current.addMSecs(ms), QPointer<QObject>(context), std::move(fn)});
    }
    void advance(int ms) {
        current = current.addMSecs(ms);
        for (size_t i = 0; i < pending_.size();) {
            if (pending_[i].due <= current) {
                // Taken out before it runs, so fn may queue more calls; any of those already due
                // run in this same pass.
                Pending p = std::move(pending_[i]);
                pending_.erase(pending_.begin() + long(i));
                if (p.context)
                    p.fn();
            } else {
                ++i;
            }
        }
    }
    size_t pendingCount() const { return pending_.size(); }

private:
    struct Pending {
        QDateTime due;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
};
