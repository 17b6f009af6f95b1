#pragma once
// The day's tally and its table: operations done by kind (tried, succeeded,
// refused with their messages, failed or of unknown outcome), faults
// injected by kind, and every invariant with how often it was checked and
// the violations found (each violating row once, with seed and round).
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace clerkday {

enum class Result;

struct Violation {
    Violation(QString inv, QString text, QString sameAs = {})
        : invariant(std::move(inv)), row(std::move(text)), key(std::move(sameAs)) {}
    QString invariant;
    QString row; // the violating rows as text
    QString key; // what makes it the same violation again in a later round (empty: the row)
};

class Report {
public:
    void operation(const QString& kind, Result result, const QString& message);
    void fault(const QString& kind);
    // Registers the invariant so it is listed even while it holds.
    void checked(const QString& invariant);
    // Notes violations found in a round; returns those not seen before.
    QList<Violation> violations(quint64 seed, int round, const QList<Violation>& found);

    int violationCount() const;
    void print(QTextStream& out, const QString& heading) const;

private:
    struct Tally {
        int tried = 0, ok = 0, refused = 0, failed = 0, unknown = 0;
    };
    QMap<QString, Tally> operations_;
    QMap<QString, int> refusals_; // "kind: message"
    QMap<QString, int> failures_;
    QMap<QString, int> faults_;
    struct Held {
        int checks = 0;
        QStringList violations; // as first found
    };
    QMap<QString, Held> invariants_;
    QStringList seen_;
};

} // namespace clerkday
