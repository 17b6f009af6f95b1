#pragma once
// The checks of the books after every round, each returning its violating
// rows: bill numbers, the bills' journal rows, the invoices against the
// charges marked as invoiced, the workstations' tables.
#include "tests/clerkday/Hotel.h"
#include "tests/clerkday/Report.h"

#include <QMap>
#include <QVariantMap>

class Connection;

namespace clerkday {

class Ledger;

inline const QString kBillNumbers =
    QStringLiteral("bill number belongs to one bill (re_zkasy, pokladna, eet)");
inline const QString kCharges =
    QStringLiteral("charge in exactly one place, none lost or doubled, with its amount");
inline const QString kJournal = QStringLiteral("bill's journal row: total, payment, module, one per bill");
inline const QString kInvoices = QStringLiteral("invoiced charges are the invoices' lines, once, unchanged");
inline const QString kWorkTables = QStringLiteral("working tables dropped when the workstation closes");
inline const QString kWorkersEnd = QStringLiteral("workstations end their round normally");

// Everything the checks read, at one moment with no workstation running.
struct Books {
    QList<QVariantMap> charges;       // re_zkasy
    QList<QVariantMap> journal;       // pokladna
    QList<QVariantMap> registrations; // eet
    QList<QVariantMap> invoiceRows;   // fakt
    QStringList tables;               // the database's tables
};
Books readBooks(Connection& db);

// Bill numbers: the rows of one number in re_zkasy are one bill (one room,
// guest and date); the journal has one UB/KE row per number and no other
// document with it; every registration's number is a bill of that date,
// whose rows carry its own codes.
QList<Violation> checkBillNumbers(const Books& books);

// Each bill's journal row: the total less the advance, the payment, the
// module; exactly one per bill not invoiced, none for an invoiced hotel
// bill; none of no bill.
QList<Violation> checkJournal(const Books& books, const QList<Room>& rooms);

// The invoices: per invoice the marked charges' parts are its lines; no
// bill in two invoices or partly marked; an invoiced bill stays as it was
// (first seen: invoicedSeen keeps it).
QList<Violation> checkInvoices(const Books& books, const Ledger& ledger,
                               QMap<QString, QString>* invoicedSeen);

// No working table or scratch table of a workstation that closed normally.
QList<Violation> checkWorkTables(const Books& books, const QList<QPair<QString, QStringList>>& closed);

} // namespace clerkday
