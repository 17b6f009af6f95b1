/*
 * Makes the till receipt of the bill in the working table. buildReceiptFile refuses an empty or
 * unnumbered bill. It gathers an Input from the workstation's identity, the last row, the
 * journal's codes and the charges in print order, and clears the foreign payment when there is a
 * journal row. lines() turns that Input into markup lines, and buildReceiptFile writes them in
 * Windows-1250 with CRLF to uctenka.txt. printout() reads a receipt file back, turns it into the
 * printer language and sends it to the chosen printer. runReceiptProgram() instead hands a
 * document number to the receipt program.
 */
#include "printing/Receipt.h"

#include "core/Cp1250.h"
#include "core/Formats.h"
#include "core/Money.h"
#include "core/ProfileFile.h"
#include "db/DbError.h"
#include "db/Printouts.h"
#include "db/Transaction.h"
#include "db/WorkTable.h"
#include "platform/ExternalProgram.h"
#include "platform/RawPrinter.h"
#include "printing/Dpl.h"
#include "printing/Printout.h"
#include "station/Workstation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace receipt {

namespace {

// A size-1 line of 40 dashes, set above and below the charges.
const QString kRule = QStringLiteral("1#") + QString(40, u'-');

// The part of a text up to and between its first two ":" with one ":"
// between them; a part without ":" gets one at its end.
QString colonPart(const QString& part) {
    // Example: "Pokoj 12:2 osoby:x" gives "Pokoj 12:2 osoby", "abc" gives "abc:", and "" gives
    // ":".
    const QStringList pieces = part.split(u':');
    return pieces.value(0) + u':' + pieces.value(1);
}

QStringList fields(const QString& text) {
    // A trailing comma adds no field: "a,b," gives two.
    QStringList f = text.split(u',');
    if (!f.isEmpty() && f.last().isEmpty())
        f.removeLast();
    return f;
}

// A control character in a text (a carriage return pasted into a charge,
// an escape posted by another module) would be a command to the receipt
// printer or split a line of the file: every one becomes a blank.
QString printable(QString line) {
    // Each UTF-16 unit is tested on its own.
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return line;
}

} // namespace

QString copied(const QString& text) {
    QString t = text;
    t.replace(u'#', u' ');
    t.replace(u';', u',');
    return t;
}

QStringList itemLines(const QString& rawText, double celkem) {
    QString text = copied(rawText);
    static const QRegularExpression zu(QStringLiteral(" ZU "), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression parking(QStringLiteral("Parkovné auto"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Example: "Pokoj 12 ZU 3 noci,2 osoby" gives "1#Pokoj 12 ZU:3 noci,2 osoby:; " and then "1#;"
    // with the total.
    text.replace(zu, QStringLiteral(" ZU:"));
    const QStringList parts = text.split(u',');
    const QString a0 = parts.value(0);
    const QString b0 = parts.value(1);
    // A second line comes only with more than two fields, so "a,b," stays on one line.
    const bool more = fields(text).size() > 2;
    const QString c0 = more ? parts.value(2) : QString();
    const QString d0 = more ? parts.value(3) : QString();
    QString a = colonPart(a0);
    a.replace(parking, QStringLiteral("Auto"));
    const QString b = b0.isEmpty() ? QString() : u',' + colonPart(b0);
    // The trailing "; " gives an empty right column after trimming, so the printer pads the text
    // on the right and prints it flush left instead of centred.
    QStringList out{QStringLiteral("1#") + a + b + QStringLiteral("; ")};
    if (!c0.isEmpty())
        out << QStringLiteral("1#      ") + colonPart(c0) + u',' + colonPart(d0) + QStringLiteral("; ");
    // The empty left column puts the total flush right.
    out << QStringLiteral("1#;") + formats::sqlNumber(celkem);
    return out;
}

QStringList lines(const Input& in) {
    QStringList l{QStringLiteral("2# "),
                  QStringLiteral("2# "),
                  QStringLiteral("3#") + copied(in.item0),
                  QStringLiteral("1#") + (in.companyNumber.isEmpty()
                                              ? QString()
                                              : QStringLiteral("IČO: ") + copied(in.companyNumber) +
                                                    QStringLiteral(" DIČ: ") + copied(in.vatNumber)),
                  QStringLiteral("1#") + copied(in.item3),
                  QStringLiteral("1# "),
                  QStringLiteral("3#VYUČTOVÁNÍ POBYTU"),
                  QStringLiteral("2#") + copied(in.kdo.section(u',', 0, 0)),
                  QStringLiteral("1# ")};
    // The tax-document line appears only when the journal has a row for the bill.
    if (in.journal.found)
        l << QStringLiteral("1#Daňový doklad;") + in.billNumber;
    const qint64 nights = in.from.isValid() && in.to.isValid() ? std::llabs(in.from.daysTo(in.to)) : 0;
    l << QStringLiteral("1#") + formats::unpaddedDate(in.from) + u'-' + formats::unpaddedDate(in.to) + u';' +
             QString::number(nights) + QStringLiteral(" nocí")
      << QStringLiteral("1# ")
      << QStringLiteral("2#Ubytování;") +
             (in.modul == QStringLiteral("HOTEL") ? copied(in.room) : QStringLiteral("KEMP"))
      << QStringLiteral("1# ") << kRule;
    // The VAT parts are summed over all charges. The total and the FIK are overwritten on each
    // row, so both come from the last charge.
    double high = 0, highVat = 0, low = 0, lowVat = 0, zero = 0, total = 0;
    QString lastFik;
    for (const QVariantMap& row : in.items) {
        l << itemLines(row.value(QStringLiteral("text")).toString(),
                       row.value(QStringLiteral("celkem")).toDouble());
        high += row.value(QStringLiteral("celkem_23")).toDouble();
        highVat += row.value(QStringLiteral("dan_23")).toDouble();
        low += row.value(QStringLiteral("celkem_5")).toDouble();
        lowVat += row.value(QStringLiteral("dan_5")).toDouble();
        zero += row.value(QStringLiteral("celkem_0")).toDouble();
        total = row.value(QStringLiteral("celkemm")).toDouble();
        lastFik = row.value(QStringLiteral("fik")).toString();
    }
    const QString mask = QStringLiteral("####0.00");
    // Example: a total of 1234.5 rounds half-even to 1234. Each base is the gross amount less its
    // VAT.
    l << kRule
      << QStringLiteral("3#;Celkem: ") + QString::number(qint64(money::roundHalfEven(total))) +
             QStringLiteral(" Kč")
      << QStringLiteral("1# ") << QStringLiteral("2#;Rekapitulace DPH")
      << QStringLiteral("1#;Základ vyšší: ") + formats::formatFloat(mask, high - highVat)
      << QStringLiteral("1#;DPH vyšší: ") + formats::formatFloat(mask, highVat)
      << QStringLiteral("1#;Základ nižší: ") + formats::formatFloat(mask, low - lowVat)
      << QStringLiteral("1#;DPH nižší: ") + formats::formatFloat(mask, lowVat)
      << QStringLiteral("1#;Základ 0: ") + formats::formatFloat(mask, zero);
    if (in.zaloha != 0)
        l << QStringLiteral("1#(odečtena záloha: ") + QString::number(in.zaloha) + QStringLiteral(" Kč )");
    l << QStringLiteral("2# ") << QStringLiteral("2#") << QStringLiteral("2# ");
    // The FIK line is printed when the last charge carries a FIK. Otherwise the PKP is printed in
    // six 60-character pieces, and a shorter PKP leaves empty "0#" lines.
    if (!lastFik.isEmpty()) {
        l << QStringLiteral("0#FIK: ") + in.journal.fik;
    } else {
        for (int i = 0; i < 6; ++i)
            l << QStringLiteral("0#") + in.journal.pkp.mid(i * 60, 60);
    }
    l << QStringLiteral("0#BKP: ") + in.journal.bkp << QStringLiteral("0#") + in.journal.till
      << QStringLiteral("2# ") << QStringLiteral("1#Dekujeme za Vasi navstevu!")
      << QStringLiteral("1#") + formats::receiptDateTime(in.now);
    // Filtered last, because copied() passes control characters through and the journal codes are
    // not filtered at all.
    for (QString& line : l)
        line = printable(line);
    return l;
}

QString buildReceiptFile(Workstation& ws, const QDate& from, const QDate& to, const QDateTime& now) {
    Connection& db = ws.mshotel;
    const worktable::Rows table = worktable::readRows(db, ws.bill.pracTab);
    // Checked before passOverCharges, so an empty bill writes nothing.
    if (table.rows.empty())
        throw InputError(QStringLiteral("Na účtu nejsou žádné položky; účtenka se netiskne."));
    // passOverCharges writes the print order and sumaUctu even when the next check then throws.
    const printing::Pass pass = printing::passOverCharges(ws);
    if (!pass.allNumbered)
        throw InputError(QStringLiteral("Není číslo vyučtování! Nelze tisknout!"));

    Input in;
    in.item0 = ws.identity.Item0;
    in.item3 = ws.identity.Item3;
    in.companyNumber = ws.identity.suiEdit7_Text;
    in.vatNumber = ws.identity.suiEdit8_Text;
    // The last row in the table's order gives guest, number, module, advance.
    const worktable::Rows rows = worktable::readRows(db, ws.bill.pracTab);
    const QVariantList& last = rows.rows.back();
    auto lastValue = [&](const char* field) { return last.at(rows.fields.indexOf(QLatin1String(field))); };
    in.kdo = lastValue("kdo").toString();
    in.billNumber = lastValue("cislouctu").toString();
    in.modul = lastValue("modul").toString();
    in.zaloha = pass.zaloha;
    in.from = from;
    in.to = to;
    in.now = now;
    // The fields stay empty and found stays false when the journal has no codes for the number.
    in.journal = [&] {
        Journal j;
        if (const std::optional<printouts::ReceiptCodes> codes = printouts::receiptCodes(db, in.billNumber)) {
            j.found = true;
            j.fik = codes->fik;
            j.pkp = codes->pkp;
            j.bkp = codes->bkp;
            j.till = codes->till;
            j.pokdoklad = codes->pokdoklad;
        }
        return j;
    }();
    // Only with a journal row: the foreign payment is cleared in its own transaction, retried on a
    // lock conflict.
    if (in.journal.found) {
        retryOnLockConflict([&] {
            Transaction t(db);
            printouts::clearForeignPayment(db, in.billNumber);
            t.commit();
        });
    }
    const QList<QVariantMap> ordered = printouts::reportRows(db, ws.bill.pracTab);
    in.room = ordered.isEmpty() ? QString() : ordered.first().value(QStringLiteral("pokoj")).toString();
    in.items = ordered;
    // Sorted by idxpor compared as text. Rows with equal keys keep the order reportRows gave.
    std::stable_sort(in.items.begin(), in.items.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(QStringLiteral("idxpor")).toString() < b.value(QStringLiteral("idxpor")).toString();
    });

    QByteArray bytes;
    for (const QString& line : lines(in))
        bytes += cp1250::encode(line) + "\r\n";
    QFile f(QDir(ws.programDir).filePath(QStringLiteral("uctenka.txt")));
    // A short write fails just like a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw InputError(QStringLiteral("Soubor uctenka.txt nelze zapsat: ") + f.errorString());
    // The plates are cleared, so no permit page follows the receipt.
    ws.bill.znacka2.clear();
    ws.bill.znacka3.clear();
    // Characters 1 to 15 of pokdoklad. Without a journal row, this gives "".
    return in.journal.pokdoklad.mid(1, 15);
}

bool printout(Workstation& ws, const QString& fileName) {
    // The stored printer number counts from 1. 0 means none is chosen, which shows a message and
    // returns false.
    const int number = ProfileFile(ws.ownSettingsPath())
                           .readInteger(QStringLiteral("TForm1"), QStringLiteral("Tiskarna"), 0);
    if (number == 0) {
        ws.oznam.showText(QStringLiteral("Vyberte tiskárnu pro účtenky!"));
        return false;
    }
    if (!ws.seams.rawPrinter)
        throw InputError(QStringLiteral("Tisk na tiskárnu účtenek není na tomto počítači k dispozici."));
    const QStringList installed = ws.seams.rawPrinter->printers();
    // A number beyond the installed printers throws instead of printing elsewhere.
    if (number < 1 || number > installed.size())
        throw InputError(QStringLiteral("Zvolená tiskárna účtenek č. ") + QString::number(number) +
                         QStringLiteral(" už není nainstalována (nainstalováno: ") +
                         QString::number(installed.size()) + QStringLiteral("). Vyberte tiskárnu znovu."));
    QFile file(QDir(ws.programDir).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw InputError(QStringLiteral("Soubor ") + fileName + QStringLiteral(" nelze přečíst: ") +
                         file.errorString());
    // Splitting at LF and chopping a trailing CR reads files with either line end. A final line
    // end adds no empty line.
    QList<QByteArray> lineList = file.readAll().split('\n');
    if (!lineList.isEmpty() && lineList.last().isEmpty())
        lineList.removeLast();
    for (QByteArray& line : lineList)
        if (line.endsWith('\r'))
            line.chop(1);
    std::optional<QByteArray> logo;
    QFile logoFile(QDir(ws.programDir).filePath(QStringLiteral("logo.cit")));
    // Without logo.cit, the label goes out without a logo.
    if (logoFile.open(QIODevice::ReadOnly))
        logo = logoFile.readAll();
    const dpl::Stream stream = dpl::build(lineList, logo);
    // The copy goes to the current directory, not the program's. If it cannot be opened, it is
    // skipped and printing goes on.
    QFile copy(QStringLiteral("tuctenka.txt"));
    if (copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
        for (const QByteArray& r : stream.records)
            copy.write(r + "\r\n");
    QString error;
    // The printer list counts from 0, hence number - 1.
    if (!ws.seams.rawPrinter->print(number - 1, stream.blocks, &error))
        throw InputError(QStringLiteral("Účtenku se nepodařilo vytisknout: ") + error);
    return true;
}

void runReceiptProgram(Workstation& ws, const QString& documentNumber) {
    if (!ws.seams.externalProgram)
        throw InputError(QStringLiteral("Spouštění programu pro tisk účtenek není k dispozici."));
    QString error;
    // The document number and "/h" form one argument string.
    if (!ws.seams.externalProgram->run(
            QDir(ws.programDir).filePath(executableName(QStringLiteral("bonprint"))),
            documentNumber + QStringLiteral(" /h"), true, &error))
        throw InputError(QStringLiteral("Program pro tisk účtenek nelze spustit: ") + error +
                         QStringLiteral("\nSoubor uctenka.txt je připraven v adresáři programu."));
}

} // namespace receipt
