#pragma once
// The statements of the transfer to an invoice: the charges of the chosen
// bills, the invoicing program's scratch table with its header and line
// rows, and the bills marked as invoiced.
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Connection;

namespace invoices {

// The charges of the bills, by bill number (and by row within a bill, so the
// customer row is always the same one). The bill numbers meet the text
// column as numbers on purpose: "00123" and 123 are the same bill here.
QList<QVariantMap> chargesOfBills(Connection& db, const QList<qint64>& bills);

void dropScratch(Connection& db, const QString& table);
void createScratch(Connection& db, const QString& table);

struct Customer {
    QString ico, dico, firma, fadr1, fadr2, postcode, town, objed;
};
struct Dates {
    QDate due, issued, supplied;
};
// Inserts the invoice's header row; returns the statement as tt.txt keeps
// it (values quoted safely).
QString insertHeader(Connection& db, const QString& table, const Customer& c, const Dates& d,
                     const QString& rada);
void insertLine(Connection& db, const QString& table, const Customer& c, const Dates& d, const QString& rada,
                const QString& text, double base, int rate, double vat);

// A charge as it went into the invoice: its bill and the values of the
// columns that made its lines and the customer, or that say whether it is
// invoiced. Marking compares the stored rows with these.
struct ReadCharge {
    QString bill;
    QStringList values;
};
using Snapshot = QMap<qint64, ReadCharge>; // by ident
Snapshot snapshotOf(const QList<QVariantMap>& charges);

struct Marking {
    bool marked = false;
    // Not marked: a bill whose charges are no longer those read.
    QString changedBill;
};
// Marks every charge of the bills with the invoice and removes their hotel
// journal rows, together, provided the bills' charges are still exactly
// those read (none changed, added, removed or invoiced since); otherwise
// changes nothing.
Marking markInvoiced(Connection& db, const QList<qint64>& bills, const Snapshot& read, const QString& cfakt,
                     qint64 poradovec);

// After a lost answer: whether the charges read carry the invoice now.
bool carryInvoice(Connection& db, const Snapshot& read, const QString& cfakt, qint64 poradovec);

} // namespace invoices
