/*
 * Makes an invoice from chosen bills. transfer claims the bills and has readCharges check their
 * charges. makeScratchTable then fills the scratch table named by ws.bill.dofTab. transfer clears
 * any old hotova.ivc, runs the invoicing program on that table, and hands over to finish. Once the
 * table exists, every failure before finish drops it again. readSeries and question supply the
 * series, due days and the clerk's prompt.
 */
#include "invoicing/Transfer.h"

#include "core/Cp1250.h"
#include "core/Formats.h"
#include "db/BillClaim.h"
#include "db/DbError.h"
#include "db/Invoices.h"
#include "invoicing/TextFile.h"
#include "platform/ExternalProgram.h"
#include "station/Workstation.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace invoicing {

namespace {

// A NULL field adds its label to missing but still returns a text, so every missing field of the
// customer is gathered into one message.
QString value(const QVariantMap& row, const char* field, QStringList* missing, const QString& label) {
    const QVariant v = row.value(QLatin1String(field));
    if (v.isNull())
        missing->append(label);
    return v.toString();
}

} // namespace

Series readSeries(const QString& programDir) {
    bool ok = false;
    const QStringList lines = textLines(QDir(programDir).filePath(QStringLiteral("0.rad")), &ok);
    if (!ok)
        throw InputError(QStringLiteral("Soubor 0.rad s řadou faktur chybí v adresáři programu."));
    bool number = false;
    // A file shorter than five lines gives an empty text here, which fails toInt. Example: a fifth
    // line of " 14 " gives 14 days.
    const int days = lines.value(4).trimmed().toInt(&number);
    if (lines.size() < 5 || !number)
        throw InputError(
            QStringLiteral("Soubor 0.rad musí mít na 4. řádku řadu faktur a na 5. řádku počet dní "
                           "splatnosti (celé číslo)."));
    return {lines[3], days};
}

QString question(int count, double sum) {
    return QStringLiteral("Počet vyúčtování: ") + QString::number(count) + QStringLiteral(". Suma: ") +
           formats::formatFloat(QStringLiteral("#####0.00"), sum) + QStringLiteral("Kč. Do faktury?");
}

QList<QVariantMap> readCharges(Workstation& ws, const QList<qint64>& bills) {
    const QList<QVariantMap> charges = invoices::chargesOfBills(ws.mshotel, bills);
    QSet<qint64> present;
    for (const QVariantMap& row : charges) {
        const QString bill = row.value(QStringLiteral("cislouctu")).toString();
        // The bill numbers actually found in the charges are collected so that bills with no
        // charge left can be caught below.
        present.insert(bill.toLongLong());
        // The overview the bills were chosen in may be older than another
        // workstation's invoice: one bill in two invoices must not happen.
        const QString cfakt = row.value(QStringLiteral("cfakt")).toString();
        const qint64 sequence = row.value(QStringLiteral("poradovec")).toLongLong();
        // Either a set invoice number or a nonzero sequence counts as already invoiced; the first
        // such row stops the whole transfer.
        if (!cfakt.isEmpty() || sequence != 0)
            throw InputError(QStringLiteral("Účet ") + bill + QStringLiteral(" je už ve faktuře ") +
                             (cfakt.isEmpty()
                                  ? QStringLiteral("s pořadovým číslem ") + QString::number(sequence)
                                  : cfakt) +
                             QStringLiteral("; znovu jej fakturovat nelze. Faktura se nevystaví."));
    }
    for (qint64 bill : bills)
        if (!present.contains(bill))
            throw InputError(
                QStringLiteral("Účet ") + QString::number(bill) +
                QStringLiteral(" nemá žádnou položku (mezitím jej změnila jiná stanice). Faktura se "
                               "nevystaví."));
    return charges;
}

QString makeScratchTable(Workstation& ws, const QList<QVariantMap>& charges, const Series& series,
                         const QDate& today) {
    Connection& db = ws.mshotel;
    // The first row with a nonempty IČO gives the customer for the whole invoice; it points into
    // charges, which lives through this function.
    const QVariantMap* customerRow = nullptr;
    for (const QVariantMap& row : charges)
        if (!row.value(QStringLiteral("ico")).toString().isEmpty()) {
            customerRow = &row;
            break;
        }
    if (!customerRow)
        throw InputError(
            QStringLiteral("Mezi vybranými účty není žádný účet firmy (s IČO); faktura se nevystaví."));
    QStringList missing;
    invoices::Customer c;
    c.ico = value(*customerRow, "ico", &missing, QStringLiteral("IČO"));
    c.dico = value(*customerRow, "dico", &missing, QStringLiteral("DIČ"));
    c.firma = value(*customerRow, "firma", &missing, QStringLiteral("firma"));
    c.fadr1 = value(*customerRow, "fadr1", &missing, QStringLiteral("adresa 1"));
    c.fadr2 = value(*customerRow, "fadr2", &missing, QStringLiteral("adresa 2"));
    const QString fadr3 = value(*customerRow, "fadr3", &missing, QStringLiteral("PSČ a obec"));
    // An order number is often not given at all: no order, no number.
    c.objed = customerRow->value(QStringLiteral("objed")).toString();
    if (!missing.isEmpty())
        throw InputError(QStringLiteral("U firmy účtu ") +
                         customerRow->value(QStringLiteral("cislouctu")).toString() +
                         QStringLiteral(" chybí: ") + missing.join(QStringLiteral(", ")) +
                         QStringLiteral("; faktura se nevystaví."));
    // The postcode fills the first six characters, the town follows.
    c.postcode = fadr3.left(6);
    c.town = fadr3.size() > 6 ? fadr3.mid(6, 49) : QString();
    // The first date is today plus the series' due days; the other two are today.
    const invoices::Dates d{today.addDays(series.days), today, today};

    // Dropping first means a table left by an earlier transfer cannot make creating it fail.
    invoices::dropScratch(db, ws.bill.dofTab);
    invoices::createScratch(db, ws.bill.dofTab);
    // Any failure while the header or lines are inserted drops the half-filled table before the
    // exception goes on.
    try {
        const QString header = invoices::insertHeader(db, ws.bill.dofTab, c, d, series.rada);
        for (const QVariantMap& row : charges) {
            const QString text = row.value(QStringLiteral("text")).toString();
            auto num = [&](const char* f) { return row.value(QLatin1String(f)).toDouble(); };
            // One line per part of the charge: a stay with a local fee at 0 %
            // gives two.
            if (num("celkem_5") != 0)
                invoices::insertLine(db, ws.bill.dofTab, c, d, series.rada, text,
                                     num("celkem_5") - num("dan_5"), 15, num("dan_5"));
            if (num("celkem_23") != 0)
                invoices::insertLine(db, ws.bill.dofTab, c, d, series.rada, text,
                                     num("celkem_23") - num("dan_23"), 21, num("dan_23"));
            if (num("celkem_0") != 0)
                invoices::insertLine(db, ws.bill.dofTab, c, d, series.rada, text, num("celkem_0"), 0, 0);
        }
        return header;
    } catch (...) {
        invoices::dropScratch(db, ws.bill.dofTab);
        throw;
    }
}

Outcome transfer(Workstation& ws, const QList<qint64>& bills, const Series& series, const QDate& today) {
    QList<QString> numbers;
    for (qint64 bill : bills)
        numbers << QString::number(bill);
    // Claimed before the charges are read: no save of these bills runs
    // while the invoice is made of them.
    const QString held = billclaim::tryClaimAll(ws.mshotel, numbers);
    if (!held.isEmpty())
        throw InputError(
            QStringLiteral("Účet ") + held +
            QStringLiteral(" právě ukládá nebo převádí do faktury jiná stanice. Faktura se nevystaví; "
                           "zkuste to prosím znovu, až tam práce skončí."));
    const billclaim::Held claim(ws.mshotel, numbers);
    const QList<QVariantMap> charges = readCharges(ws, bills);
    const QString header = makeScratchTable(ws, charges, series, today);
    // tt.txt is opened relative to the current directory, not the program directory. When it
    // cannot be opened, the transfer goes on without it.
    QFile record(QStringLiteral("tt.txt"));
    if (record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        record.write(cp1250::encode(header) + "\r\n");
    // A file left from an earlier invoice would mark the bills with that one.
    const QString answer = QDir(ws.programDir).filePath(QStringLiteral("hotova.ivc"));
    if (QFile::exists(answer) && !QFile::remove(answer)) {
        invoices::dropScratch(ws.mshotel, ws.bill.dofTab);
        throw InputError(QStringLiteral("Soubor ") + QDir::toNativeSeparators(answer) +
                         QStringLiteral(" z minulé faktury nelze smazat. Faktura se nevystaví."));
    }
    QString error;
    // Not started covers both a workstation without an external program and a run that fails.
    // Example: table fak01 gives the arguments "H" "fak01".
    const bool started =
        ws.seams.externalProgram &&
        ws.seams.externalProgram->run(QDir(ws.programDir).filePath(executableName(QStringLiteral("ivc"))),
                                      QStringLiteral("\"H\" \"") + ws.bill.dofTab + u'"', false, &error);
    if (!started) {
        invoices::dropScratch(ws.mshotel, ws.bill.dofTab);
        throw InputError(QStringLiteral("Fakturační program nelze spustit: ") +
                         (error.isEmpty() ? QStringLiteral("není k dispozici") : error));
    }
    // The snapshot of the charges as read lets the marking see whether another workstation has
    // changed the bills since.
    return finish(ws, bills, invoices::snapshotOf(charges));
}

} // namespace invoicing
