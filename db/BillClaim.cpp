#include "db/BillClaim.h"

#include "db/BillNumber.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/NamedLock.h"

namespace billclaim {

QString lockName(const QString& database, const QString& billNumber) {
    // Server locks are server-wide: the name carries the database. The
    // number as a number: "05123001" and 5123001 are one bill to a transfer.
    return database + QStringLiteral(".noclex.ucet.") +
           QString::number(billnumber::checked(billNumber).toLongLong());
}

bool tryClaim(Connection& db, const QString& billNumber) {
    return namedlock::tryTake(db, lockName(db.settings().database, billNumber));
}

void release(Connection& db, const QString& billNumber) {
    namedlock::release(db, lockName(db.settings().database, billNumber));
}

QString tryClaimAll(Connection& db, const QList<QString>& billNumbers) {
    QList<QString> taken;
    for (const QString& bill : billNumbers) {
        if (!tryClaim(db, bill)) {
            releaseAll(db, taken);
            return bill;
        }
        taken.append(bill);
    }
    return QString();
}

void releaseAll(Connection& db, const QList<QString>& billNumbers) {
    for (const QString& bill : billNumbers) {
        try {
            release(db, bill);
        } catch (const DbError&) {
            // A lost connection has released it already.
        }
    }
}

Held::~Held() {
    releaseAll(db_, bills_);
}

} // namespace billclaim
