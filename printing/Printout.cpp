/*
 * Prepares the printout of the bill in the working table. passOverCharges sets the print order,
 * reads the rows, and derives the advance, the bill number and the total to pay into
 * ws.bill.sumaUctu. prepareBill takes that Pass, fills the form's captions for the form's
 * language, and writes or clears the foreign payment in one transaction. It then rereads the rows
 * and returns them, with the stay period and the permit plates set. The plate helpers fill
 * ws.bill.znacka2 and znacka3 from the first row's plate list.
 */
#include "printing/Printout.h"

#include "core/Formats.h"
#include "core/Money.h"
#include "db/DbError.h"
#include "db/Printouts.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "station/Workstation.h"

#include <cstdlib>

namespace printing {

namespace {

// Indexed by Choice::currency. prepareBill checks that the index is 0 to 3 before reading it.
const char* const kCurrencySuffix[] = {" USD)", " GPB)", " SF)", " EUR)"};

} // namespace

Pass passOverCharges(Workstation& ws) {
    Connection& db = ws.mshotel;
    printouts::setPrintOrder(db, ws.bill.pracTab);
    const QList<QVariantMap> rows = printouts::reportRows(db, ws.bill.pracTab);
    Pass pass;
    double sum = 0;
    // The advance comes from the first row only. An empty table leaves zaloha 0, allNumbered true
    // and kdo empty, so sumaUctu becomes 0.
    if (!rows.isEmpty())
        pass.zaloha = rows.first().value(QStringLiteral("zaloha")).toInt();
    for (const QVariantMap& row : rows) {
        // A single row without a bill number clears allNumbered. buildReceiptFile refuses to print
        // in that case.
        if (row.value(QStringLiteral("cislouctu")).toString().isEmpty())
            pass.allNumbered = false;
        sum += row.value(QStringLiteral("celkem")).toDouble();
    }
    if (!rows.isEmpty()) {
        pass.kdo = rows.last().value(QStringLiteral("kdo")).toString();
        pass.cislouctu = rows.last().value(QStringLiteral("cislouctu")).toString();
    }
    // Example: rows of 1500 and 300 with an advance of 500 give sumaUctu 1300.
    ws.bill.sumaUctu = sum - pass.zaloha;
    return pass;
}

QString stayPeriod(const QDate& from, const QDate& to) {
    return formats::unpaddedDate(from) + QStringLiteral(" - ") + formats::unpaddedDate(to);
}

int plateCount(const QString& regz) {
    QStringList entries = regz.split(u',');
    // Examples: "A,B," gives 2, ",A" gives 2, "A" gives 1, and "" gives 0.
    if (!entries.isEmpty() && entries.last().isEmpty())
        entries.removeLast(); // a trailing comma adds no entry; an empty text has none
    return int(entries.size());
}

void takePlates(Workstation& ws, const QString& regz) {
    // Both plates are cleared first, so a bill with one plate keeps none from an earlier bill.
    // With two plates, the third is "".
    ws.bill.znacka2.clear();
    ws.bill.znacka3.clear();
    if (plateCount(regz) > 1) {
        ws.bill.znacka2 = plateEntry(regz, 1);
        ws.bill.znacka3 = plateEntry(regz, 2);
    }
}

QList<report::Row> prepareBill(Workstation& ws, BillForm& form, const Pass& pass, const Choice& choice,
                               const QDate& from, const QDate& to) {
    Connection& db = ws.mshotel;
    const Language language = form.language();
    const bool czech = language == Language::Czech;
    // The amount is read before anything is written.
    double amount = 0;
    // Currency 4, or any value outside 0 to 3, means no choice, and the amount is then not parsed.
    const bool chosen = choice.currency >= 0 && choice.currency < 4;
    if (chosen && !money::parseAmount(choice.amount, &amount))
        throw InputError(QStringLiteral("Částka v cizí měně \"") + choice.amount +
                         QStringLiteral("\" není číslo; platba nebyla zapsána."));
    // A currency chosen with nothing paid in it is no foreign payment: the
    // bill's crowns stay in the journal.
    const bool foreign = chosen && amount != 0;

    form.printedOn = ws.seams.clock.now().date();
    const Identity& id = ws.identity;
    form.setText(QStringLiteral("QRLabel15"), id.Item0);
    form.setText(QStringLiteral("QRLabel16"), id.Item1);
    form.setText(QStringLiteral("QRLabel17"), id.Item2);
    form.setText(QStringLiteral("QRLabel24"), id.Item3 + u' ' + id.Item4);
    form.setText(QStringLiteral("QRLabel20"), pass.kdo);
    // Without a company number, the whole line stays empty even when a VAT number is set.
    form.setText(QStringLiteral("QRLabel18"), id.suiEdit7_Text.isEmpty()
                                                  ? QString()
                                                  : QStringLiteral("IČO: ") + id.suiEdit7_Text +
                                                        QStringLiteral(" DIČ: ") + id.suiEdit8_Text);
    form.setText(QStringLiteral("QRLabel19"), id.suiEdit9_Text);
    const QString advance = language == Language::English  ? QStringLiteral("( - advance: ")
                            : language == Language::German ? QStringLiteral("( - Vorschuss: ")
                                                           : QStringLiteral("( - záloha: ");
    form.setText(QStringLiteral("QRLabel25"),
                 pass.zaloha != 0 ? advance + QString::number(pass.zaloha) + QStringLiteral(" Kč )")
                                  : QString());

    QString receipt;
    bool writePayment = false;
    if (czech) {
        // A numbered Czech bill is a tax document. The payment is written only when the journal
        // has a document for it. An unnumbered bill prints as preliminary, with the watermark and
        // no recapitulation.
        if (!pass.cislouctu.isEmpty()) {
            if (const std::optional<QString> document = printouts::journalDocument(db, pass.cislouctu))
                receipt = QStringLiteral("Přijato pokladnou č.: ") + *document;
            form.setText(QStringLiteral("QRLabel8"), QStringLiteral("Daňový doklad č: ") + pass.cislouctu);
            form.setRecapitulation(true);
            form.setWatermark(false);
        } else {
            form.setText(QStringLiteral("QRLabel8"), QStringLiteral("předběžné vyúčtování"));
            form.setRecapitulation(false);
            form.setWatermark(true);
        }
        form.setText(QStringLiteral("QRLabel27"), receipt);
        writePayment = !receipt.isEmpty();
    } else {
        // In English and German, the title is the bare number, and any numbered bill writes the
        // payment.
        form.setText(QStringLiteral("QRLabel8"), !pass.cislouctu.isEmpty() ? pass.cislouctu
                                                 : language == Language::English
                                                     ? QStringLiteral("Preliminary clearance")
                                                     : QStringLiteral("Vorrechnung"));
        writePayment = !pass.cislouctu.isEmpty();
    }

    // Example: amount "100" with currency 3 gives "( 100 EUR)".
    form.setText(QStringLiteral("cizi"), foreign ? QStringLiteral("( ") + choice.amount +
                                                       QLatin1String(kCurrencySuffix[choice.currency])
                                                 : QString());
    if (writePayment) {
        // A payment replaces the earlier one whole, or not at all; a save
        // of another workstation in its way is waited out and tried again.
        retryOnLockConflict([&] {
            Transaction t(db);
            // Clearing and recording share the transaction. Without a foreign amount, only the
            // clearing runs, so an earlier foreign payment is removed.
            printouts::clearForeignPayment(db, pass.cislouctu);
            if (foreign)
                printouts::recordForeignPayment(db, pass.cislouctu, choice.currency, amount);
            t.commit();
        });
    }

    // The rows are read again after the payment is written, and these are the rows returned for
    // printing.
    const QList<report::Row> rows = printouts::reportRows(db, ws.bill.pracTab);
    const QString period = stayPeriod(from, to);
    // Days are counted as an absolute value, so reversed dates still count, and an invalid date
    // gives 0. Example: 1.3. to 4.3. gives 3 nights.
    const qint64 nights = from.isValid() && to.isValid() ? std::llabs(from.daysTo(to)) : 0;
    form.setText(QStringLiteral("QRLabel23"), period);
    form.setText(QStringLiteral("QRLabel4"), period + QStringLiteral(", ") + QString::number(nights) +
                                                 (czech ? QStringLiteral(" nocí") : QStringLiteral(" n.")));
    // The plates come from the first row's regz. Without rows, both plates end up empty.
    takePlates(ws, rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("regz")).toString());
    return rows;
}

} // namespace printing
