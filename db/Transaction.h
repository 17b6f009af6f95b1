#pragma once
// Work that must not be left half done: begun on construction, rolled back
// when the scope is left without commit() (an exception on the way, say).
// Begin, commit and rollback are traced like every statement. DDL would
// commit the open transaction behind our back, so it is refused inside one.
class Connection;

class Transaction {
public:
    explicit Transaction(Connection& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& db_;
    bool open_ = false;
};

#include <functional>

// Runs a transaction's work again (at most three times in all) when the
// server broke a deadlock or gave up waiting for a lock: the work was rolled
// back whole, so running it again is safe.
void retryOnLockConflict(const std::function<void()>& work);
