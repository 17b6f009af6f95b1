#pragma once
// Company bills to an invoice: the invoicing program's scratch table made of
// the bills' charges, the program run on it, and the bills marked as
// invoiced from its answer in hotova.ivc.
#include <QDate>
#include <QList>
#include <QString>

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

// Makes the scratch table for the bills (by number) and returns the text of
// its header statement (for tt.txt). Checks the customer first; on any
// failure no scratch table is left behind.
QString makeScratchTable(Workstation& ws, const QList<qint64>& bills, const Series& series, const QDate& today);

enum class Outcome { Marked, NoInvoice };
// After the invoicing program: the scratch table goes; when it made an
// invoice the bills are marked (InputError, bills unchanged, when its
// answer cannot be used).
Outcome finish(Workstation& ws, const QList<qint64>& bills);

// Runs the whole transfer after the question: scratch table, program,
// marking.
Outcome transfer(Workstation& ws, const QList<qint64>& bills, const Series& series, const QDate& today);

} // namespace invoicing
