#include "db/Numbering.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/NamedLock.h"

#include <algorithm>

namespace numbering {

namespace {

qint64 highestOf(QSqlQuery q) {
    if (!q.next() || q.value(0).isNull())
        return 0;
    bool ok = false;
    const qint64 n = q.value(0).toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

QString prefixOf(const QDate& day) {
    return day.toString(QStringLiteral("yy")) + QStringLiteral("%1").arg(day.dayOfYear(), 3, 10, QChar(u'0'));
}

qint64 InUse::highest() const {
    return std::max({journal, bills, registrations});
}

// Each place is read as the stretch prefix000..prefix999 of its index. The
// text columns compare as text: an eight-digit number of the day lies
// between the two bounds, and the length check leaves out longer texts
// that sort among them.
InUse inUse(Connection& db, const QString& prefix) {
    const qint64 first = prefix.toLongLong() * 1000;
    const QString low = QString::number(first);
    const QString high = QString::number(first + 999);
    InUse u;
    u.journal = highestOf(
        db.select(QStringLiteral("select max(cidok) as posledni From pokladna where cidok between ? "
                                 "and ? for update"),
                  {first, first + 999}, true));
    u.bills =
        highestOf(db.select(QStringLiteral("select max(cast(cislouctu as unsigned)) from re_zkasy where "
                                           "cislouctu between ? and ? and length(cislouctu) = 8"),
                            {low, high}, true));
    u.registrations =
        highestOf(db.select(QStringLiteral("select max(cast(uctenka_cislo as unsigned)) from eet where "
                                           "uctenka_cislo between ? and ? and length(uctenka_cislo) = 8"),
                            {low, high}, true));
    return u;
}

qint64 next(Connection& db, const QDate& day) {
    const QString prefix = prefixOf(day);
    const qint64 highest = inUse(db, prefix).highest();
    // The 1000th bill of a day carries into the next day's digits, as the
    // series always has.
    return highest > 0 ? highest + 1 : (prefix + QStringLiteral("001")).toLongLong();
}

QString Lock::name(const QString& database) {
    // Server locks are server-wide: the name carries the database.
    return database + QStringLiteral(".noclex.cislo_uctu");
}

Lock::Lock(Connection& db, int waitSeconds) : db_(db), name_(name(db.settings().database)) {
    if (!namedlock::take(db_, name_, waitSeconds))
        throw InputError(QStringLiteral("Účet nelze uložit: jiná stanice právě ukládá a nedokončila to do ") +
                         QString::number(waitSeconds) + QStringLiteral(" s. Zkuste to prosím znovu."));
}

Lock::~Lock() {
    try {
        namedlock::release(db_, name_);
    } catch (const DbError&) {
        // A lost connection has released it already.
    }
}

} // namespace numbering
