#pragma once
// The workstation's working table: a copy of chosen rows of re_zkasy with
// the flag column puvodni after them and our own row key, and the way its
// rows go back.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <vector>

class Connection;

namespace worktable {

inline constexpr auto kRowKey = "prac_id"; // our own row key, never copied to re_zkasy

void drop(Connection& db, const QString& table);

// The statement that copies a room's open charges into a new table, in the
// shape it is recorded in konv.sql (two lines); the room is quoted safely.
QString roomStatement(const Connection& db, const QString& table, const QString& room);
// Runs that statement with the room bound as a value.
void createForRoom(Connection& db, const QString& table, const QString& room);
// Copies the rows of one saved bill into a new table; the bill number is
// checked and bound.
void createForBill(Connection& db, const QString& table, const QString& billNumber,
                   const QString& guestNumber);

// After the create statement: the flag column puvodni, then our row key,
// which lets the editor tell two identical charges apart.
void addOriginalFlag(Connection& db, const QString& table);
// Sets puvodni on every row.
void markAll(Connection& db, const QString& table, const QString& puvodni);

// The columns of re_zkasy as the server has them, in their order.
QStringList chargeColumns(Connection& db);

// Copies the working table's rows into re_zkasy, carrying every column
// re_zkasy has and nothing of ours.
void copyRowsToCharges(Connection& db, const QString& table);

struct Rows {
    QStringList fields;
    std::vector<QVariantList> rows;
};
// Every row in the table's order (by our row key).
Rows readRows(Connection& db, const QString& table);
// The columns of one row that re_zkasy has (our own columns left out), by
// lower-case name.
QVariantMap chargeValues(const Rows& rows, const QVariantList& row);
// One row by its key; nothing when it is gone.
std::optional<QVariantList> readRow(Connection& db, const QString& table, qint64 key);
// Writes the given columns of one row, found by its key.
void updateRow(Connection& db, const QString& table, qint64 key, const QVariantMap& values);
void deleteRow(Connection& db, const QString& table, qint64 key);
// Adds a row with the given columns; returns its key.
qint64 insertRow(Connection& db, const QString& table, const QVariantMap& values);

// The ident of every row (rows without one are left out).
QList<qint64> idents(Connection& db, const QString& table);

// The plain sum of celkem over the table; nothing for an empty table.
std::optional<double> total(Connection& db, const QString& table);

// The longest text each text column of the table holds, in characters, by
// lower-case column name.
QMap<QString, int> textLengths(Connection& db, const QString& table);

} // namespace worktable
