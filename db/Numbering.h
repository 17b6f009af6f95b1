#pragma once
// Bill numbers: eight digits, the year (yy), the day of the year (ddd) and a
// serial. A new number lies above every number of that day already in use
// anywhere: the cash journal (other modules number their documents there
// too), the bills' rows and the fiscal records. A bill that went into an
// invoice loses its journal row, yet its number stays taken.
//
// Numbers are taken under one server lock shared by all workstations, held
// from before the save's transaction starts until it ends, so no two saves
// can read the same "highest number".
#include <QDate>
#include <QString>

class Connection;

namespace numbering {

// "26062" for 3 March 2026.
QString prefixOf(const QDate& day);

// The next number for a bill saved on this day. Call it under the lock and
// inside the save's transaction: the journal's stretch of the day is read
// with a locking read (a module writing there waits for our commit); the
// bills and the fiscal records are read plainly by their indexes.
qint64 next(Connection& db, const QDate& day);

// The highest number of the day's stretch in each place (0: none), for the
// checks and tests.
struct InUse {
    qint64 journal = 0, bills = 0, registrations = 0;
    qint64 highest() const;
};
InUse inUse(Connection& db, const QString& prefix);

// The workstations' numbering lock, held for a scope. Waiting longer than
// waitSeconds for another workstation's save gives InputError with a
// sentence for the clerk.
class Lock {
public:
    explicit Lock(Connection& db, int waitSeconds = 30);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    static QString name(const QString& database);

private:
    Connection& db_;
    QString name_;
};

} // namespace numbering
