#pragma once
// The statements of saving a bill: the bill-number series in the cash
// journal, the stamping of the working table, the replacement of the room's
// rows in re_zkasy and the bill's journal row.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

class Connection;

namespace journal {

// No journal row of any type has this number yet (a locking read: a module
// writing it waits for our commit).
bool numberFree(Connection& db, qint64 number);

// A row of the bill has gone into an invoice. A locking read: a marking
// still being committed is waited for, never read past.
bool billInvoiced(Connection& db, const QString& billNumber);

// The stored charges with these idents, every column by lower-case name,
// locked until the transaction ends.
QList<QVariantMap> lockedCharges(Connection& db, const QList<qint64>& idents);
// The idents of every row of the bill, locked until the transaction ends.
QList<qint64> lockedBillIdents(Connection& db, const QString& billNumber);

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

// The bill's journal row, hotel or camp site alike: a bill has one.
void deleteJournalRow(Connection& db, const QString& billNumber);

struct Row {
    bool hotel = true;
    QString billNumber;
    QDateTime savedAt;
    double amount = 0;
    bool card = false;
    qint64 documentNumber = 0;
};
// Returns the new row's id.
qint64 insertJournalRow(Connection& db, const Row& row);
// The journal row with this id still carries this document number: the
// save that wrote it was committed.
bool journalRowStored(Connection& db, qint64 id, qint64 documentNumber);

// The module of the room's latest charge, open or on a bill ("" when the
// room has none): what a room opened without open charges belongs to.
QString moduleOfRoom(Connection& db, const QString& room);

// Open charges of one room.
int openChargesOf(Connection& db, const QString& room);
// Deletes the room's open charges among the given rows.
void deleteOpenCharges(Connection& db, const QString& room, const QList<qint64>& idents);

} // namespace journal
