#pragma once
// The private test server (started by the test command) and a fresh database
// with the suite's tables for every test. Each test program has a database of
// its own (named after the program), so the programs run side by side.
#include "db/Connection.h"

#include <QString>

namespace testdb {

// The database of this test program, e.g. hotel_tst_mainwindow.
QString databaseName();

// Address and account of the test server, from the environment that the
// test command sets, with this program's database.
ConnectionSettings settings();

// Drops and re-creates this program's database with the suite's tables.
void resetHotel();

// The database hotel itself, for tests that start the real program (which
// always works on hotel): made with the suite's tables when it is missing.
void ensureProgramDatabase();

// Runs a statement in this program's database on a connection of the
// fixture's own.
void exec(const QString& sql);
QVariant scalar(const QString& sql);

} // namespace testdb

// Writes a text file in Windows-1250 with CR LF line ends.
void writeWindowsFile(const QString& path, const QString& text);
