/*
 * Keeps the expected history of charge rows and checks the stored re_zkasy rows against it. posted
 * records a posting, and replay reads workstation events: saves become Changes with the versions
 * they consumed and produced, whether they were stored, and their order; transfers are kept for
 * checkInvoices. checkCharges then looks for charges stored twice, stored rows no change wrote,
 * and confirmed writes that are neither stored nor taken over by a later save. Versions match by
 * ChargeVersion::key, where a bill of "*" stands for a save that did not learn its bill number.
 * All postings and events must be recorded before checkCharges runs.
 */
#include "tests/clerkday/Ledger.h"

#include "tests/clerkday/Invariants.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

namespace clerkday {

namespace {

QList<ChargeVersion> versionsOf(const QJsonValue& value) {
    QList<ChargeVersion> list;
    for (const QJsonValue& v : value.toArray())
        list.append(ChargeVersion::fromJson(v.toArray()));
    return list;
}

QString storedRow(const QVariantMap& row) {
    return QStringLiteral("ident %1: %2")
        .arg(row.value(QStringLiteral("ident")).toString(), ChargeVersion::ofRow(row).shown());
}

// The key of a version without its bill number, for states written by a
// save that did not learn its number.
QString keyWithoutBill(const ChargeVersion& v) {
    ChargeVersion any = v;
    // Replacing the bill with "*" gives the same key that such a save recorded, so a stored row
    // with a real bill number can still be matched.
    any.bill = QStringLiteral("*");
    return any.key();
}

} // namespace

void Ledger::posted(const ChargeVersion& v, bool confirmed) {
    // posts_ counts up from 1, so each posting gets its own name in messages.
    changes_.append({QStringLiteral("posting #%1").arg(++posts_), confirmed, 0, {}, {v}});
}

void Ledger::replay(const QList<QJsonObject>& events) {
    for (const QJsonObject& e : events) {
        const QString ev = e.value(QStringLiteral("ev")).toString();
        // For example "workstation 3 round 12", the prefix of every message about this event.
        const QString who = QStringLiteral("workstation %1 round %2")
                                .arg(e.value(QStringLiteral("w")).toInt())
                                .arg(e.value(QStringLiteral("r")).toInt());
        if (ev == QStringLiteral("save")) {
            Change c;
            c.who = who + QStringLiteral(" save #%1 (%2, bill %3)")
                              .arg(e.value(QStringLiteral("n")).toInt())
                              .arg(e.value(QStringLiteral("outcome")).toString(),
                                   e.value(QStringLiteral("bill")).toString());
            // Only a "stored" outcome confirms a save. Unconfirmed saves still count as writers
            // and as takers of what they consumed.
            c.confirmed = e.value(QStringLiteral("outcome")).toString() == QStringLiteral("stored");
            // A missing or non-numeric jid gives order 0, which later counts as an unknown order.
            c.order = e.value(QStringLiteral("jid")).toString().toLongLong();
            c.consumed = versionsOf(e.value(QStringLiteral("consumed")));
            c.produced = versionsOf(e.value(QStringLiteral("produced")));
            changes_.append(c);
        } else if (ev == QStringLiteral("transfer")) {
            Transfer t;
            t.who = who;
            for (const QJsonValue& b : e.value(QStringLiteral("bills")).toArray())
                t.bills.append(b.toString());
            t.outcome = e.value(QStringLiteral("outcome")).toString();
            t.cfakt = e.value(QStringLiteral("cfakt")).toString();
            t.poradovec = e.value(QStringLiteral("poradovec")).toString();
            t.message = e.value(QStringLiteral("msg")).toString();
            transfers_.append(t);
        }
    }
}

QList<Violation> Ledger::checkCharges(const QList<QVariantMap>& stored) const {
    QList<Violation> found;
    QHash<QString, QList<const QVariantMap*>> byCharge; // uctenka → stored rows
    QSet<QString> storedKeys;
    for (const QVariantMap& row : stored) {
        const ChargeVersion v = ChargeVersion::ofRow(row);
        // Grouping by uctenka finds a charge stored more than once; the set of keys answers
        // whether a written version is still present.
        byCharge[v.uctenka].append(&row);
        storedKeys.insert(v.key());
    }
    auto storedOf = [&](const QString& uctenka) {
        QStringList rows;
        for (const QVariantMap* r : byCharge.value(uctenka))
            rows.append(storedRow(*r));
        return rows.isEmpty() ? QStringLiteral("nothing") : rows.join(QStringLiteral("; "));
    };

    // No charge stored twice.
    for (auto it = byCharge.cbegin(); it != byCharge.cend(); ++it)
        if (!it.key().isEmpty() && it.value().size() > 1)
            found.append({kCharges,
                          QStringLiteral("charge %1 stored %2 times: %3")
                              .arg(it.key())
                              .arg(it.value().size())
                              .arg(storedOf(it.key())),
                          QStringLiteral("twice ") + it.key()});

    // Every stored row was written by a post or a save.
    QSet<QString> written, writtenAnyBill;
    QHash<QString, QList<int>> takenBy; // version key → saves that took it over
    for (int i = 0; i < changes_.size(); ++i) {
        for (const ChargeVersion& v : changes_[i].produced)
            (v.bill == QStringLiteral("*") ? writtenAnyBill : written).insert(v.key());
        for (const ChargeVersion& v : changes_[i].consumed)
            takenBy[v.key()].append(i);
    }
    for (const QVariantMap& row : stored) {
        const ChargeVersion v = ChargeVersion::ofRow(row);
        // A stored row is accounted for if its exact version was written, or if it has a bill
        // number and the same version was written with the bill unknown.
        if (written.contains(v.key()) || (!v.bill.isEmpty() && writtenAnyBill.contains(keyWithoutBill(v))))
            continue;
        QStringList expected;
        // Every version produced for the same uctenka is listed to show what was expected instead.
        for (const Change& c : changes_)
            for (const ChargeVersion& p : c.produced)
                if (p.uctenka == v.uctenka && !v.uctenka.isEmpty())
                    expected.append(p.shown() + QStringLiteral(" by ") + c.who);
        found.append(
            {kCharges,
             QStringLiteral("stored row that no posting or save wrote: %1; written were: %2")
                 .arg(storedRow(row),
                      expected.isEmpty() ? QStringLiteral("nothing") : expected.join(QStringLiteral("; "))),
             QStringLiteral("unwritten ") + row.value(QStringLiteral("ident")).toString() + v.key()});
    }

    // What a post or a confirmed save wrote is still there, or another
    // save took it over.
    for (int i = 0; i < changes_.size(); ++i) {
        const Change& c = changes_[i];
        if (!c.confirmed)
            continue;
        for (const ChargeVersion& v : c.produced) {
            if (storedKeys.contains(v.key()))
                continue;
            // Taken over by another save that committed after this one: a
            // state can come back (cash, card, cash again), and an earlier
            // save that took its first coming does not count.
            bool taken = false;
            for (int j : takenBy.value(v.key()))
                taken = taken ||
                        (j != i && (c.order == 0 || changes_[j].order == 0 || changes_[j].order > c.order));
            if (!taken)
                found.append({kCharges,
                              QStringLiteral("lost: %1 written by %2, neither stored now nor taken over by "
                                             "a later save; stored now: %3")
                                  .arg(v.shown(), c.who, storedOf(v.uctenka)),
                              QStringLiteral("lost ") + v.key() + c.who});
        }
    }
    return found;
}

} // namespace clerkday
