#pragma once
// A workstation's claim on one saved bill while it writes the bill or hands
// it to the invoicing program: a server lock named after the bill, held by
// the connection until released or until the connection dies. A save and a
// transfer of the same bill therefore never overlap.
#include <QList>
#include <QString>

class Connection;

namespace billclaim {

QString lockName(const QString& database, const QString& billNumber);

// Claims the bill without waiting; false when another connection holds it.
bool tryClaim(Connection& db, const QString& billNumber);
void release(Connection& db, const QString& billNumber);

// Claims every bill or none: returns the first bill another workstation
// holds (the claims taken so far are released), or an empty text.
QString tryClaimAll(Connection& db, const QList<QString>& billNumbers);
void releaseAll(Connection& db, const QList<QString>& billNumbers);

// Holds the claims for a scope; a lost connection has released them already.
class Held {
public:
    Held(Connection& db, QList<QString> billNumbers) : db_(db), bills_(std::move(billNumbers)) {}
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    Connection& db_;
    QList<QString> bills_;
};

} // namespace billclaim
