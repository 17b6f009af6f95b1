#pragma once
// Company bills to an invoice: the bills claimed, the invoicing program's
// scratch table made of their charges, the program run on it, and the bills
// marked as invoiced from its answer in hotova.ivc, provided they are still
// what went into the invoice.
#include "db/DbError.h"
#include "db/Invoices.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class Workstation;

namespace invoicing {

// 0.rad: the invoice series (fourth line) and the days to the due date
// (fifth line); InputError when the file cannot give them.
struct Series {
    QString rada;
    int days = 0;
};
Series readSeries(const QString& programDir);

// "Počet vyúčtování: 2. Suma: 1250.50Kč. Do faktury?"
QString question(int count, double sum);

// The invoicing program made an invoice but the bills do not carry it (or,
// with maybeMarked, it could not be found out whether they do). The text
// names the invoice, for the clerk to cancel it.
class InvoiceNotMarked : public InputError {
public:
    InvoiceNotMarked(const QString& text, QString invoiceNumber, qint64 sequenceNumber, bool unknown = false)
        : InputError(text), invoice(std::move(invoiceNumber)), sequence(sequenceNumber),
          maybeMarked(unknown) {}
    QString invoice; // line 1 of hotova.ivc
    qint64 sequence; // line 2, 0 when it is not a number
    bool maybeMarked;
};

// The bills' charges for the invoice; InputError when a bill is invoiced
// already or has no charges.
QList<QVariantMap> readCharges(Workstation& ws, const QList<qint64>& bills);

// Makes the scratch table of the charges and returns the text of its header
// statement (for tt.txt). Checks the customer first; on any failure no
// scratch table is left behind.
QString makeScratchTable(Workstation& ws, const QList<QVariantMap>& charges, const Series& series,
                         const QDate& today);

enum class Outcome { Marked, NoInvoice };
// After the invoicing program: the scratch table goes; when it made an
// invoice the bills are marked, if their charges are still those read.
// Once there is an invoice every failure is an InvoiceNotMarked.
Outcome finish(Workstation& ws, const QList<qint64>& bills, const invoices::Snapshot& read);

// Runs the whole transfer after the question: claim, scratch table,
// program, marking. A bill another workstation holds stops it before
// anything is made.
Outcome transfer(Workstation& ws, const QList<qint64>& bills, const Series& series, const QDate& today);

} // namespace invoicing
