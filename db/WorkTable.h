#pragma once
// The workstation's working table: a copy of chosen rows of re_zkasy with
// the flag column puvodni after them, and the way its rows go back.
#include <QString>
#include <QStringList>

class Connection;

namespace worktable {

inline constexpr auto kRowKey = "prac_id"; // our own row key, never copied to re_zkasy

void drop(Connection& db, const QString& table);

// The statement that copies a room's open charges into a new table.
QString roomStatement(const Connection& db, const QString& table, const QString& room);
// The statement that copies the rows of one saved bill into a new table.
QString billStatement(const Connection& db, const QString& table, const QString& billNumber,
                      const QString& guestNumber);

// After the create statement: the flag column puvodni, then our row key,
// which lets the editor tell two identical charges apart.
void addOriginalFlag(Connection& db, const QString& table);

// The columns of re_zkasy as the server has them, in their order.
QStringList chargeColumns(Connection& db);

// Copies the working table's rows into re_zkasy, carrying every column
// re_zkasy has and nothing of ours.
void copyRowsToCharges(Connection& db, const QString& table);

} // namespace worktable
