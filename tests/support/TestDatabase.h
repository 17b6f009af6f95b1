#pragma once
// The private test server (started by the test command) and a fresh database
// hotel with the suite's tables for every test.
#include "db/Connection.h"

#include <QString>

namespace testdb {

// Address and account of the test server, from the environment that the
// test command sets.
ConnectionSettings settings();

// Drops and re-creates the database hotel with the suite's tables.
void resetHotel();

// Runs a statement on a connection of the fixture's own.
void exec(const QString& sql);
QVariant scalar(const QString& sql);

} // namespace testdb

// Writes a text file in Windows-1250 with CR LF line ends.
void writeWindowsFile(const QString& path, const QString& text);
