#pragma once
// The statements of saving a bill: the bill-number series in the cash
// journal, the stamping of the working table, the replacement of the room's
// rows in re_zkasy and the bill's journal row.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Connection;

namespace journal {

// Taken by every workstation around allocating a bill number and writing
// its journal row (server locks are server-wide: the name carries the
// database).
QString numberLockName(const QString& database);

// The largest eight-digit journal number with this five-digit prefix (of
// digits only), read
// with a locking read (rival writers of the series wait for our commit).
std::optional<qint64> lastNumber(Connection& db, const QString& prefix);
// No journal row has this number yet (locking read too).
bool numberFree(Connection& db, qint64 number);

// A row of the bill has gone into an invoice.
bool billInvoiced(Connection& db, const QString& billNumber);

struct Stamp {
    QString billNumber;
    QString guestNumber;
    QDateTime billDate;
    QDate from; // invalid: NULL
    QDate to;
    bool card = false;
    QString room;
    double pricePerNight = 0;
};
// Writes the bill's common values on every row of the working table.
void stampWorkTable(Connection& db, const QString& table, const Stamp& stamp);
// Charges without a date get today's.
void fillChargeDates(Connection& db, const QString& table, const QDate& today);

// Deletes from re_zkasy the rows that were loaded (by ident) and still are
// what they were: open charges of the room, or rows of this bill for a
// re-save. Returns how many went.
qint64 deleteLoadedRows(Connection& db, const QString& room, const QList<qint64>& idents,
                        const std::optional<QString>& billNumber);
// The module of the working table's last row.
QString lastModule(Connection& db, const QString& table);
// The bill's amount: all items less the stay's advance.
double amountToPay(Connection& db, const QString& table);
// Marks every row of the working table as belonging to a saved bill.
void markSaved(Connection& db, const QString& table);

void deleteJournalRow(Connection& db, const QString& typ, const QString& billNumber);

struct Row {
    bool hotel = true;
    QString billNumber;
    QDateTime savedAt;
    double amount = 0;
    bool card = false;
    qint64 documentNumber = 0;
};
void insertJournalRow(Connection& db, const Row& row);

// Open charges of one room.
int openChargesOf(Connection& db, const QString& room);
// Deletes the room's open charges among the given rows.
void deleteOpenCharges(Connection& db, const QString& room, const QList<qint64>& idents);

} // namespace journal
