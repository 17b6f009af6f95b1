#include "invoicing/Transfer.h"

#include "app/Workstation.h"
#include "core/Cp1250.h"
#include "core/Formats.h"
#include "db/DbError.h"
#include "db/Invoices.h"
#include "platform/ExternalProgram.h"

#include <QDir>
#include <QFile>

namespace invoicing {

namespace {

QStringList textLines(const QString& path, bool* ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    QString text = cp1250::decode(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(u'\n');
}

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
    const int days = lines.value(4).trimmed().toInt(&number);
    if (lines.size() < 5 || !number)
        throw InputError(QStringLiteral("Soubor 0.rad musí mít na 4. řádku řadu faktur a na 5. řádku počet dní "
                                        "splatnosti (celé číslo)."));
    return {lines[3], days};
}

QString question(int count, double sum) {
    return QStringLiteral("Počet vyúčtování: ") + QString::number(count) + QStringLiteral(". Suma: ") +
           formats::formatFloat(QStringLiteral("#####0.00"), sum) + QStringLiteral("Kč. Do faktury?");
}

QString makeScratchTable(Workstation& ws, const QList<qint64>& bills, const Series& series, const QDate& today) {
    Connection& db = ws.mshotel;
    const QList<QVariantMap> charges = invoices::chargesOfBills(db, bills);
    const QVariantMap* customerRow = nullptr;
    for (const QVariantMap& row : charges)
        if (!row.value(QStringLiteral("ico")).toString().isEmpty()) {
            customerRow = &row;
            break;
        }
    if (!customerRow)
        throw InputError(QStringLiteral("Mezi vybranými účty není žádný účet firmy (s IČO); faktura se nevystaví."));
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
        throw InputError(QStringLiteral("U firmy účtu ") + customerRow->value(QStringLiteral("cislouctu")).toString() +
                         QStringLiteral(" chybí: ") + missing.join(QStringLiteral(", ")) +
                         QStringLiteral("; faktura se nevystaví."));
    // The postcode fills the first six characters, the town follows.
    c.postcode = fadr3.left(6);
    c.town = fadr3.size() > 6 ? fadr3.mid(6, 49) : QString();
    const invoices::Dates d{today.addDays(series.days), today, today};

    invoices::dropScratch(db, ws.bill.dofTab);
    invoices::createScratch(db, ws.bill.dofTab);
    try {
        const QString header = invoices::insertHeader(db, ws.bill.dofTab, c, d, series.rada);
        for (const QVariantMap& row : charges) {
            const QString text = row.value(QStringLiteral("text")).toString();
            auto num = [&](const char* f) { return row.value(QLatin1String(f)).toDouble(); };
            // One line per part of the charge: a stay with a local fee at 0 %
            // gives two.
            if (num("celkem_5") != 0)
                invoices::insertLine(db, ws.bill.dofTab, c, d, series.rada, text, num("celkem_5") - num("dan_5"), 15,
                                     num("dan_5"));
            if (num("celkem_23") != 0)
                invoices::insertLine(db, ws.bill.dofTab, c, d, series.rada, text, num("celkem_23") - num("dan_23"), 21,
                                     num("dan_23"));
            if (num("celkem_0") != 0)
                invoices::insertLine(db, ws.bill.dofTab, c, d, series.rada, text, num("celkem_0"), 0, 0);
        }
        return header;
    } catch (...) {
        invoices::dropScratch(db, ws.bill.dofTab);
        throw;
    }
}

Outcome finish(Workstation& ws, const QList<qint64>& bills) {
    invoices::dropScratch(ws.mshotel, ws.bill.dofTab);
    const QString path = QDir(ws.programDir).filePath(QStringLiteral("hotova.ivc"));
    if (!QFile::exists(path))
        return Outcome::NoInvoice;
    bool ok = false;
    const QStringList lines = textLines(path, &ok);
    bool number = false;
    const qint64 sequence = lines.value(1).trimmed().toLongLong(&number);
    const QString invoice = lines.value(0);
    if (!ok || lines.size() < 2 || !number || invoice.isEmpty() || invoice.size() > 20)
        throw InputError(QStringLiteral("Faktura byla vystavena, ale účty se nepodařilo označit jako fakturované; "
                                        "nefakturujte je znovu a označení opravte. Obsah souboru hotova.ivc:\n") +
                         lines.join(u'\n'));
    invoices::markInvoiced(ws.mshotel, bills, invoice, sequence);
    return Outcome::Marked;
}

Outcome transfer(Workstation& ws, const QList<qint64>& bills, const Series& series, const QDate& today) {
    const QString header = makeScratchTable(ws, bills, series, today);
    QFile record(QStringLiteral("tt.txt"));
    if (record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        record.write(cp1250::encode(header) + "\r\n");
    QFile::remove(QDir(ws.programDir).filePath(QStringLiteral("hotova.ivc")));
    QString error;
    const bool started = ws.seams.externalProgram &&
                         ws.seams.externalProgram->run(QDir(ws.programDir).filePath(executableName(QStringLiteral("ivc"))),
                                                       QStringLiteral("\"H\" \"") + ws.bill.dofTab + u'"', false, &error);
    if (!started) {
        invoices::dropScratch(ws.mshotel, ws.bill.dofTab);
        throw InputError(QStringLiteral("Fakturační program nelze spustit: ") +
                         (error.isEmpty() ? QStringLiteral("není k dispozici") : error));
    }
    return finish(ws, bills);
}

} // namespace invoicing
