#pragma once
// The stand-in invoicing program's statements: the scratch table read, and
// the invoices it issues numbered and kept in `fakt`, the suite's table of
// invoices, so that programs on several workstations never give one number
// twice.
#include "invoicing/ivc/Invoice.h"

class Connection;

namespace ivc {

// Reads every row of the table; *rowsRead tells how many there were, even
// when they make no invoice. Throws Failure.
Invoice readTable(Connection& db, const QString& table, int* rowsRead);

// The sequence number the next invoice would get (nothing is taken).
qint64 nextSequence(Connection& db);

// Takes the next sequence number and stores the invoice under it in `fakt`,
// its header row and one row per line, all or nothing. Numbers are taken
// one at a time across the server (a server lock per database), so two runs
// never take the same one. Throws Failure.
qint64 store(Connection& db, const Invoice& inv);

// Takes a stored invoice back out (when it could not be handed over).
void remove(Connection& db, qint64 sequence);

} // namespace ivc
