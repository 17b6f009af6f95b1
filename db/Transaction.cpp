/*
 * Wraps start, commit and rollback around a connection and keeps its in-transaction flag in step,
 * and retries whole units of work that lost a lock.
 */
#include "db/Transaction.h"

#include "db/Connection.h"
#include "db/DbError.h"

Transaction::Transaction(Connection& db) : db_(db) {
    // Nesting is refused; the flag is set only after the server accepted the start.
    if (db_.inTransaction())
        throw DbError(QStringLiteral("A transaction is already open on this connection"));
    db_.exec(QStringLiteral("start transaction"));
    db_.setTransaction(true);
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_)
        return;
    // Cleared before the rollback, so a failed rollback still leaves the connection marked free.
    db_.setTransaction(false);
    try {
        db_.exec(QStringLiteral("rollback"));
    } catch (const DbError&) {
        // The connection is gone; the server drops the transaction itself.
    }
}

void Transaction::commit() {
    // If commit throws, open_ stays true and the destructor rolls back.
    db_.exec(QStringLiteral("commit"));
    db_.setTransaction(false);
    open_ = false;
}

void retryOnLockConflict(const std::function<void()>& work) {
    for (int attempt = 1;; ++attempt) {
        try {
            work();
            return;
        } catch (const DbError& e) {
            // Other errors pass at once; a lock conflict is retried until the third attempt fails.
            if (!e.lockConflict() || attempt == 3)
                throw;
        }
    }
}
