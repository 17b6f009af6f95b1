/*
 * Gives a workstation's own database statements at most one injected fault per operation. The
 * constructor installs next() as the connection's fault hook, and the destructor removes it. arm()
 * may pick a plan from the seed, and disarm() clears it. next() returns an empty Fault until a
 * plan is armed and exposed, then strikes once, either on the first COMMIT or on the statement its
 * countdown reaches.
 */
#include "tests/clerkday/WorkerFaults.h"

#include "tests/clerkday/Events.h"

#include <QRegularExpression>

namespace clerkday {

WorkerFaults::WorkerFaults(Connection& db, EventLog& log, bool enabled)
    : db_(db), log_(log), enabled_(enabled) {
    db_.setFaultHook([this](const QString& sql) { return next(sql); });
}

WorkerFaults::~WorkerFaults() {
    db_.setFaultHook({});
}

void WorkerFaults::arm(Rng& rng, bool saving) {
    plan_ = Plan();
    exposed_ = true;
    // With faults enabled, a save is armed 30% of the time and any other operation 10%.
    if (!enabled_ || !rng.chance(saving ? 0.3 : 0.1))
        return;
    // For a save, the weights 4, 2, 1.5, 1.5 make a lost COMMIT answer 4 of every 9 faults;
    // otherwise it is 0.5 of 5.5.
    switch (rng.weighted({saving ? 4.0 : 0.5, 2, 1.5, 1.5})) {
    case 0:
        plan_ = {Fault::LoseAnswer, true, 0, 0, QStringLiteral("answer to COMMIT lost")};
        break;
    case 1:
        plan_ = {Fault::DropBefore, false, rng.range(1, 14), 0,
                 QStringLiteral("connection dropped before a statement")};
        break;
    case 2:
        plan_ = {Fault::LoseAnswer, false, rng.range(1, 14), 0, QStringLiteral("answer to a statement lost")};
        break;
    default:
        plan_ = {Fault::Delay, false, rng.range(1, 14), rng.range(200, 2500),
                 QStringLiteral("slow answer (delay)")};
        break;
    }
}

void WorkerFaults::disarm() {
    plan_ = Plan();
    exposed_ = false;
}

Fault WorkerFaults::next(const QString& sql) {
    if (!exposed_ || plan_.kind == Fault::None)
        return {};
    static const QRegularExpression commit(QStringLiteral("^\\s*commit\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // With a countdown of 3, the first two statements pass and the third is hit.
    if (plan_.commitOnly ? !commit.match(sql).hasMatch() : --plan_.countdown > 0)
        return {};
    Fault f;
    f.kind = plan_.kind;
    f.delayMs = plan_.delayMs;
    log_.fault(plan_.name);
    // Cleared so the plan strikes only once.
    plan_ = Plan();
    return f;
}

} // namespace clerkday
