// The answer of the invoicing program and the bills marked with it. Once
// hotova.ivc names an invoice, the invoice exists whatever happens here, so
// every failure from then on tells the clerk its number.
#include "invoicing/Transfer.h"

#include "db/Invoices.h"
#include "db/Transaction.h"
#include "invoicing/TextFile.h"
#include "station/Workstation.h"

#include <QDir>

namespace invoicing {

namespace {

QString cancelIt(const QString& invoice) {
    return QStringLiteral("Fakturu ") + invoice +
           QStringLiteral(" ve fakturačním programu stornujte a převod do faktury opakujte.");
}

Outcome mark(Workstation& ws, const QList<qint64>& bills, const invoices::Snapshot& read,
             const QString& invoice, qint64 sequence) {
    Connection& db = ws.mshotel;
    invoices::Marking marking;
    try {
        retryOnLockConflict([&] { marking = invoices::markInvoiced(db, bills, read, invoice, sequence); });
    } catch (const DbError& e) {
        if (e.connectionLost()) {
            // It may have been the answer to the commit that got lost: what
            // is stored tells.
            bool marked = false;
            try {
                marked = invoices::carryInvoice(db, read, invoice, sequence);
            } catch (const DbError& again) {
                throw InvoiceNotMarked(
                    QStringLiteral("Faktura ") + invoice +
                        QStringLiteral(
                            " byla vystavena, ale při označování účtů se přerušilo spojení s databází a "
                            "nelze zjistit, zda byly označeny:\n") +
                        again.message() +
                        QStringLiteral(
                            "\nAž bude databáze dostupná, ověřte v přehledu účtů, zda jsou účty ve "
                            "faktuře ") +
                        invoice + QStringLiteral(". Pokud nejsou, fakturu ") + invoice +
                        QStringLiteral(" ve fakturačním programu stornujte a převod do faktury opakujte."),
                    invoice, sequence, true);
            }
            if (marked)
                return Outcome::Marked;
        }
        throw InvoiceNotMarked(QStringLiteral("Faktura ") + invoice +
                                   QStringLiteral(" byla vystavena, ale účty se nepodařilo označit jako "
                                                  "fakturované:\n") +
                                   e.message() + QStringLiteral("\nÚčty zůstaly neoznačené. ") +
                                   cancelIt(invoice),
                               invoice, sequence);
    }
    if (!marking.marked)
        throw InvoiceNotMarked(
            QStringLiteral("Faktura ") + invoice + QStringLiteral(" byla vystavena z položek účtu ") +
                marking.changedBill +
                QStringLiteral(", které mezitím změnila jiná stanice; faktura tak neodpovídá "
                               "uloženému účtu. Účty nebyly označeny jako fakturované. ") +
                cancelIt(invoice),
            invoice, sequence);
    return Outcome::Marked;
}

} // namespace

Outcome finish(Workstation& ws, const QList<qint64>& bills, const invoices::Snapshot& read) {
    const QString path = QDir(ws.programDir).filePath(QStringLiteral("hotova.ivc"));
    if (!QFile::exists(path)) {
        invoices::dropScratch(ws.mshotel, ws.bill.dofTab);
        return Outcome::NoInvoice;
    }
    bool ok = false;
    const QStringList lines = textLines(path, &ok);
    bool number = false;
    const qint64 sequence = lines.value(1).trimmed().toLongLong(&number);
    const QString invoice = lines.value(0);
    // Dropping it may run again whatever became of a first attempt cut off
    // by a lost connection. Left over, it is dropped before the next
    // transfer makes it again; the invoice that exists now must be marked
    // or told first.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            invoices::dropScratch(ws.mshotel, ws.bill.dofTab);
            break;
        } catch (const DbError& e) {
            if (!e.connectionLost())
                break;
        }
    }
    // Sequence 0 would mark the bills with an invoice number while leaving
    // them counted as not invoiced.
    if (!ok || lines.size() < 2 || !number || sequence <= 0 || invoice.isEmpty() || invoice.size() > 20)
        throw InvoiceNotMarked(
            QStringLiteral("Faktura byla vystavena, ale účty se nepodařilo označit jako "
                           "fakturované; nefakturujte je znovu a označení opravte. Obsah souboru "
                           "hotova.ivc:\n") +
                lines.join(u'\n'),
            invoice, number && sequence > 0 ? sequence : 0);
    return mark(ws, bills, read, invoice, sequence);
}

} // namespace invoicing
