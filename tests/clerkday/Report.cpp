/*
 * Accumulates the day's operation outcomes, injected faults and invariant checks in sorted maps,
 * then prints them as one fixed-width table. operation() counts each outcome per kind and groups
 * refusal and failure messages by their digit-free first line, so messages that name different
 * rooms or bills share one row. violations() keeps one key per invariant and violating row (or its
 * key), so a violation that persists across rounds is recorded and returned only the first time.
 * print() lists every recorded violation beneath the table.
 */
#include "tests/clerkday/Report.h"

#include "tests/clerkday/Events.h"

#include <QRegularExpression>

namespace clerkday {

namespace {

// Messages of one kind told apart by their words, not by the room or bill
// they name.
QString pattern(const QString& message) {
    // Every run of digits becomes one '#', so "room 12 bill 4031" and "room 7 bill 9" both read
    // "room # bill #". Only the first line counts, and a line over 120 characters is cut to 117
    // plus three dots, which keeps it at 120.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString first = message.section(u'\n', 0, 0).trimmed();
    first.replace(digits, QStringLiteral("#"));
    return first.size() > 120 ? first.left(117) + QStringLiteral("...") : first;
}

QString padded(const QString& text, int width) {
    return text.leftJustified(width, u' ');
}

QString number(int n, int width) {
    return QString::number(n).rightJustified(width, u' ');
}

} // namespace

void Report::operation(const QString& kind, Result result, const QString& message) {
    Tally& t = operations_[kind];
    ++t.tried;
    switch (result) {
    case Result::Ok:
        ++t.ok;
        break;
    case Result::Refused:
        ++t.refused;
        ++refusals_[kind + QStringLiteral(": ") + pattern(message)];
        break;
    case Result::Unknown:
        ++t.unknown;
        // Unknown outcomes share the failures map with plain failures, but their key is marked, so
        // the two stay on separate rows.
        ++failures_[kind + QStringLiteral(" (unknown outcome): ") + pattern(message)];
        break;
    case Result::Failed:
        ++t.failed;
        ++failures_[kind + QStringLiteral(": ") + pattern(message)];
        break;
    }
}

void Report::fault(const QString& kind) {
    ++faults_[kind];
}

void Report::checked(const QString& invariant) {
    ++invariants_[invariant].checks;
}

QList<Violation> Report::violations(quint64 seed, int round, const QList<Violation>& found) {
    QList<Violation> fresh;
    for (const Violation& v : found) {
        // A violation with a key is matched by that key alone, so its text may change between
        // rounds without being noted again. A violation without a key is matched by its row text.
        const QString key = v.invariant + u'|' + (v.key.isEmpty() ? v.row : v.key);
        if (seen_.contains(key))
            continue;
        seen_.append(key);
        invariants_[v.invariant].violations.append(
            QStringLiteral("seed %1 round %2: %3").arg(seed).arg(round).arg(v.row));
        fresh.append(v);
    }
    return fresh;
}

int Report::violationCount() const {
    int n = 0;
    for (const Held& h : invariants_)
        n += int(h.violations.size());
    return n;
}

void Report::print(QTextStream& out, const QString& heading) const {
    out << "\n== " << heading << " ==\n\n";
    out << padded(QStringLiteral("operation"), 38) << "   tried      ok refused  failed unknown\n";
    for (auto it = operations_.cbegin(); it != operations_.cend(); ++it) {
        const Tally& t = it.value();
        out << padded(it.key(), 38) << number(t.tried, 8) << number(t.ok, 8) << number(t.refused, 8)
            << number(t.failed, 8) << number(t.unknown, 8) << '\n';
    }
    if (!refusals_.isEmpty()) {
        out << "\nrefused, with the program's message:\n";
        for (auto it = refusals_.cbegin(); it != refusals_.cend(); ++it)
            out << number(it.value(), 6) << "  " << it.key() << '\n';
    }
    if (!failures_.isEmpty()) {
        out << "\nfailed or unknown, with the program's message:\n";
        for (auto it = failures_.cbegin(); it != failures_.cend(); ++it)
            out << number(it.value(), 6) << "  " << it.key() << '\n';
    }
    out << '\n' << padded(QStringLiteral("fault injected"), 44) << "  times\n";
    for (auto it = faults_.cbegin(); it != faults_.cend(); ++it)
        out << padded(it.key(), 44) << number(it.value(), 7) << '\n';
    out << '\n' << padded(QStringLiteral("invariant"), 68) << " checked  violations\n";
    for (auto it = invariants_.cbegin(); it != invariants_.cend(); ++it)
        out << padded(it.key(), 68) << number(it.value().checks, 8)
            << number(int(it.value().violations.size()), 12) << '\n';
    // Violations come after the table, grouped by invariant in key order and, within one
    // invariant, in the order they were first found.
    for (auto it = invariants_.cbegin(); it != invariants_.cend(); ++it)
        for (const QString& v : it.value().violations)
            out << "VIOLATION " << it.key() << ": " << v << '\n';
    out.flush();
}

} // namespace clerkday
