#pragma once
// Creates the suite's tables from the DDL kept with the sources; used by the
// tests and the demo database, never by the program itself.
#include <QStringList>

class Connection;

namespace schema {

QStringList statements();
void createSuiteTables(Connection& db);

} // namespace schema
