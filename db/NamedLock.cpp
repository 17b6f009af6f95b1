/*
 * Wraps the server's get_lock and release_lock. A result of 1 means the lock was taken, while 0
 * (timed out) or NULL counts as not taken. The release result is not read.
 */
#include "db/NamedLock.h"

#include "db/Connection.h"

namespace namedlock {

bool tryTake(Connection& db, const QString& name) {
    QSqlQuery q = db.select(QStringLiteral("select get_lock(?, 0)"), {name});
    return q.next() && q.value(0).toInt() == 1;
}

bool take(Connection& db, const QString& name, int seconds) {
    QSqlQuery q = db.select(QStringLiteral("select get_lock(?, ?)"), {name, seconds});
    return q.next() && q.value(0).toInt() == 1;
}

void release(Connection& db, const QString& name) {
    db.select(QStringLiteral("select release_lock(?)"), {name});
}

} // namespace namedlock
