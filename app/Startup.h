#pragma once
// The steps with which the main window prepares the run before it is first
// shown: library, working-table name, settings, connection, identity texts.
#include "db/Connection.h"

#include <QFont>
#include <QTime>

class Workstation;

namespace startup {

// The window was laid out for an 8-point desktop font: the application's font.
QFont programFont();

// Loads the fiscal library; a missing library is not an error here.
void bindEetLibrary(Workstation& ws);

// Names the working table (and the invoice scratch table) after the computer
// and the seconds of now.
void assignWorkTableName(Workstation& ws, const QTime& now);

// Reads the server address from the program's own settings file and
// lodgix.ini, and uctenkova from lodgix.ini. A port outside 1-65535 gives
// the default port.
ConnectionSettings readConnectionSettings(Workstation& ws);

enum class ConnectResult { Connected, ServerUnreachable, NoFreeWorkTableName };
struct ConnectOutcome {
    ConnectResult result = ConnectResult::Connected;
    // When the server could not be reached: one Czech line of what failed
    // with the server's text.
    QString reason;
};
// Connects, then makes the working-table name this run's own: a server lock
// named after the table, held for the whole run (and taken again after a
// reconnection). When another run holds it, the next seconds value is tried.
ConnectOutcome connect(Workstation& ws, const ConnectionSettings& settings);
// Server locks are server-wide: the name carries the database ("hotel.").
QString workTableLockName(const QString& database, const QString& table);

// Clears the identity texts, then reads them and the look-and-feel style
// from lodgix.ini when it exists.
void readIdentityAndLook(Workstation& ws);

} // namespace startup
