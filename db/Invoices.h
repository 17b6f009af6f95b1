#pragma once
// The statements of the transfer to an invoice: the charges of the chosen
// bills, the invoicing program's scratch table with its header and line
// rows, and the bills marked as invoiced.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class Connection;

namespace invoices {

// The charges of the bills, by bill number. The bill numbers meet the text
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
QString insertHeader(Connection& db, const QString& table, const Customer& c, const Dates& d, const QString& rada);
void insertLine(Connection& db, const QString& table, const Customer& c, const Dates& d, const QString& rada,
                const QString& text, double base, int rate, double vat);

// Marks every charge of the bills with the invoice and removes their hotel
// journal rows, together.
void markInvoiced(Connection& db, const QList<qint64>& bills, const QString& cfakt, qint64 poradovec);

} // namespace invoices
