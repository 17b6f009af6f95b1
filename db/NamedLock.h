#pragma once
// Server-side named locks. A lock is held by the connection that took it
// until it releases it or disconnects.
#include <QString>

class Connection;

namespace namedlock {

// Takes the lock without waiting; false when another connection holds it.
bool tryTake(Connection& db, const QString& name);
// Takes the lock, waiting at most the given seconds for its holder.
bool take(Connection& db, const QString& name, int seconds);
void release(Connection& db, const QString& name);

} // namespace namedlock
