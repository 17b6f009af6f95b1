#pragma once
// The suite's other modules while the clerks work: charges posted to hotel
// rooms and camp-site pitches (some paid by a company, some with an advance)
// and journal documents of their own types, some numbered in the day's
// series of eight-digit numbers the bills use too.
#include "tests/clerkday/Hotel.h"
#include "tests/clerkday/Random.h"

#include <QDateTime>

class Connection;

namespace clerkday {

class Ledger;
class Report;

class Writer {
public:
    Writer(Connection& db, Ledger& ledger, Report& report, const QList<Room>& rooms);

    // Every room's stay begins with a few charges.
    void openStays(Rng& rng, const QDateTime& now);
    // One posting: mostly a charge, now and then a journal document.
    void step(Rng& rng, const QDateTime& now);

private:
    void postCharge(const Room& room, const QString& typ, double celkem, const QDateTime& now);
    void postDocument(Rng& rng, const QDateTime& now);

    Connection& db_;
    Ledger& ledger_;
    Report& report_;
    const QList<Room>& rooms_;
    qint64 nextCharge_ = 1000000;
};

} // namespace clerkday
