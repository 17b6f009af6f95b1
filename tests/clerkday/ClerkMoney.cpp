// The clerk's operations that touch the books or print: saving, the bill
// and the receipt, the transfer to an invoice.
#include "core/Cp1250.h"
#include "db/DbError.h"
#include "db/Overviews.h"
#include "invoicing/Transfer.h"
#include "printing/BillForm.h"
#include "printing/Printout.h"
#include "printing/Receipt.h"
#include "settlement/Save.h"
#include "station/Workstation.h"
#include "tests/clerkday/Clerk.h"
#include "tests/clerkday/Worker.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

namespace clerkday {

namespace {

// Turns each version into its five-field JSON array, keeping list order, for the consumed and
// produced lists of a save event.
QJsonArray versions(const QList<ChargeVersion>& list) {
    QJsonArray a;
    for (const ChargeVersion& v : list)
        a.append(v.toJson());
    return a;
}

} // namespace

// Reads the working table through the checker's own connection first. If that read fails, the save
// is logged as failed and the desk is closed (open_ false). If the table is empty, the step ends
// without any event.
void Clerk::save() {
    Workstation& ws = st_.ws;
    QList<QVariantMap> rows;
    try {
        // These rows are read with no faults armed. Every one of them becomes a produced version
        // below, so they stand for what the save should turn into bill rows.
        rows = workTableRows();
    } catch (const DbError& e) {
        log_.op(QStringLiteral("save"), Result::Failed, e.message());
        open_ = false;
        return;
    }
    if (rows.isEmpty())
        return;
    setServiceMode();
    // About four saves in ten are paid by card; karta "A" marks card and "N" cash, and produced
    // versions carry it for comparison with the stored rows.
    const bool card = rng_.chance(0.4);
    const QString karta = card ? QStringLiteral("A") : QStringLiteral("N");
    // A stay with no from date passes a null QDate to the save.
    const settlement::SaveRequest request{card, stay_.from.value_or(QDate()), stay_.to, price_,
                                          st_.clock.now()};
    // What the save takes over: the rows as the program loaded them.
    QList<ChargeVersion> consumed;
    // Consumed comes from the rows the program itself loaded, not from the checker's read. It is
    // the state the books held before the save, while produced is what the save should leave.
    for (const QVariantMap& row : ws.bill.loadedRows)
        consumed.append(ChargeVersion::ofRow(row));

    // Stage records how far the lambda got. After a failure, the code below uses it to tell
    // whether settlement::save was ever entered.
    enum Stage { ReadingBack, Preparing, Saving } stage = ReadingBack;
    std::optional<QString> notice;
    std::optional<settlement::Prepared> prepared;
    settlement::Saved saved;
    QString message;
    const Result r = run(
        QStringLiteral("save"),
        [&] {
            // As the window: a save left unknown is read back before anything else.
            notice = settlement::resolveUnknownSave(ws, sender_);
            // A pending unknown save that was read back is the whole step; prepare and save do not
            // run.
            if (notice)
                return;
            stage = Preparing;
            prepared = settlement::prepare(ws, request);
            // An empty prepare is thrown as InputError with the window's message, so run reports
            // it as Refused rather than Failed.
            if (!prepared)
                throw InputError(QStringLiteral("Není číslo pokoje! Nutné!"));
            stage = Saving;
            saved = settlement::save(ws, *prepared, request, sender_);
        },
        true, &message);

    // A successful read-back gets its own op kind and writes no save event, because no charges
    // moved in this step.
    if (r == Result::Ok && notice) {
        log_.op(QStringLiteral("read back an unknown save"), Result::Ok, *notice);
        return;
    }
    // Writes the save event. Each checker-read row becomes a produced version carrying the given
    // bill number and this save's karta, next to the consumed versions. counter_ numbers this
    // clerk's save events.
    auto record = [&](const QString& outcome, const QString& bill, qint64 journalRow) {
        QList<ChargeVersion> produced;
        for (const QVariantMap& row : rows) {
            ChargeVersion v = ChargeVersion::ofRow(row);
            v.bill = bill;
            v.karta = karta;
            produced.append(v);
        }
        log_.write({{QStringLiteral("ev"), QStringLiteral("save")},
                    {QStringLiteral("n"), ++counter_},
                    {QStringLiteral("outcome"), outcome},
                    {QStringLiteral("bill"), bill},
                    // The journal row's id orders the saves as they committed
                    // (each writes its row under the numbering lock).
                    {QStringLiteral("jid"), QString::number(journalRow)},
                    {QStringLiteral("consumed"), versions(consumed)},
                    {QStringLiteral("produced"), versions(produced)}});
    };
    if (r == Result::Ok) {
        // Confirmed save: outcome "stored", with the real bill number and the journal row id that
        // orders commits.
        record(QStringLiteral("stored"), saved.billNumber, saved.journalRowId);
        log_.op(QStringLiteral("save"), Result::Ok, saved.notice);
        return;
    }
    // Pending means the program itself noted a save whose outcome it could not learn.
    const bool pending = !ws.bill.unknownSaveBill.isEmpty();
    // A failure inside settlement::save, or any non-Ok result that left a save pending, may or may
    // not have reached the books, so it is recorded as "maybe". Failures while reading back or
    // preparing fall through to a plain op event.
    if (stage == Saving && (r == Result::Failed || pending)) {
        // The program could not tell: the books may hold the save or not.
        const QString bill = !prepared->newBill ? prepared->billNumber
                             : pending          ? ws.bill.unknownSaveBill
                                                : QStringLiteral("*");
        // The bill is the prepared number when an existing bill was being saved again. Otherwise
        // it is the number the program noted for the unknown save, or else "*", which
        // ChargeVersion::matches accepts as any bill. Journal id 0 says no commit was confirmed.
        record(QStringLiteral("maybe"), bill, 0);
        log_.op(QStringLiteral("save"), Result::Unknown, message);
        // Told that something went wrong, a clerk tries again or starts over.
        open_ = rng_.chance(0.6);
        return;
    }
    // Refusals, and failures before the save stage, are logged as reported; open_ keeps its value.
    log_.op(QStringLiteral("save"), r, message);
}

// Returns false without logging when no save is pending, so the caller can choose another
// operation. Otherwise the read-back is the step: it is logged with the notice on success or the
// error message on failure, and true is returned whatever the result.
bool Clerk::readBackUnknownSave() {
    if (st_.ws.bill.unknownSaveBill.isEmpty())
        return false;
    std::optional<QString> notice;
    QString message;
    const Result r = run(
        QStringLiteral("read back an unknown save"),
        [&] { notice = settlement::resolveUnknownSave(st_.ws, sender_); }, false, &message);
    log_.op(QStringLiteral("read back an unknown save"), r, notice.value_or(message));
    return true;
}

void Clerk::printBill() {
    // Weights 6:1:1 make about three bills in four Czech.
    const printing::Language language =
        std::array{printing::Language::Czech, printing::Language::English,
                   printing::Language::German}[size_t(rng_.weighted({6, 1, 1}))];
    printing::Choice choice;
    // In 35% of bills currency is 0 to 3 and the bill is logged as foreign currency; 4 is the
    // plain bill. The amount is always a whole number plus ".5", such as "437.5".
    choice.currency = rng_.chance(0.35) ? rng_.range(0, 3) : 4;
    choice.amount = QString::number(rng_.range(10, 900)) + QStringLiteral(".5");
    // Only about one bill in ten is rendered to ucet.pdf in the workstation folder; the rest stop
    // after prepareBill. Either way only run's op event is written.
    const bool render = rng_.chance(0.1);
    run(QString::fromLatin1(choice.currency < 4 ? "print bill (foreign currency)" : "print bill"), [&] {
        const printing::Pass pass = printing::passOverCharges(st_.ws);
        printing::BillForm form(language);
        const QList<report::Row> rows =
            printing::prepareBill(st_.ws, form, pass, choice, stay_.from.value_or(QDate()), stay_.to);
        if (render)
            form.renderPdf(QDir(setup_.dir).filePath(QStringLiteral("ucet.pdf")), rows);
    });
}

void Clerk::printReceipt() {
    // Builds the receipt file for the stay, then prints uctenka.txt; only the op outcome is
    // logged, by run.
    run(QStringLiteral("print receipt"), [&] {
        receipt::buildReceiptFile(st_.ws, stay_.from.value_or(QDate()), stay_.to, st_.clock.now());
        receipt::printout(st_.ws, QStringLiteral("uctenka.txt"));
    });
}

// Candidates are bills whose iico is "F", whose uzfa is not "F", and which have no cfakt yet. A
// failed overview read is logged as a failed transfer and ends the step.
void Clerk::transfer() {
    QList<qint64> candidates;
    try {
        const overviews::Rows rows = overviews::bills(st_.ws.mshotel);
        auto at = [&](const QVariantList& row, const char* name) {
            // Finds the column by name in rows.fields. An absent column gives index -1, and
            // value(-1) returns an invalid QVariant, so the test sees empty text.
            return row.value(rows.fields.indexOf(QLatin1String(name))).toString();
        };
        for (const QVariantList& row : rows.rows)
            if (at(row, "iico") == QStringLiteral("F") && at(row, "uzfa") != QStringLiteral("F") &&
                at(row, "cfakt").isEmpty())
                candidates.append(at(row, "cislouctu").toLongLong());
    } catch (const DbError& e) {
        log_.op(QStringLiteral("transfer to invoice"), Result::Failed, e.message());
        return;
    }
    // With no eligible bill there is no transfer and no event.
    if (candidates.isEmpty())
        return;
    // One bill is picked, and with 40% chance a second. A second pick equal to the first is
    // dropped, leaving one bill.
    QList<qint64> bills{rng_.pick(candidates)};
    if (rng_.chance(0.4)) {
        const qint64 other = rng_.pick(candidates);
        if (!bills.contains(other))
            bills.append(other);
    }
    // Whatever hotova.ivc says afterwards, this run's invoicing program wrote.
    const QString answer = QDir(setup_.dir).filePath(QStringLiteral("hotova.ivc"));
    // Deleting the old answer first means any hotova.ivc read afterwards was written during this
    // transfer.
    QFile::remove(answer);
    invoicing::Outcome outcome = invoicing::Outcome::NoInvoice;
    QString message;
    const Result r = run(
        QStringLiteral("transfer to invoice"),
        [&] {
            outcome =
                invoicing::transfer(st_.ws, bills, invoicing::readSeries(setup_.dir), st_.clock.now().date());
        },
        false, &message);
    QStringList made;
    QFile f(answer);
    // An existing answer is decoded from CP1250 and split on CRLF. Line one is logged as cfakt and
    // line two, trimmed, as poradovec; missing lines give empty strings.
    if (f.open(QIODevice::ReadOnly))
        made = cp1250::decode(f.readAll()).split(QStringLiteral("\r\n"));
    QJsonArray numbers;
    for (qint64 b : bills)
        numbers.append(QString::number(b));
    // "marked" requires both an Ok run and a Marked outcome. Anything else logs the result name,
    // for example "ok" when no invoice was made.
    const bool marked = r == Result::Ok && outcome == invoicing::Outcome::Marked;
    log_.write({{QStringLiteral("ev"), QStringLiteral("transfer")},
                {QStringLiteral("bills"), numbers},
                {QStringLiteral("outcome"), marked ? QStringLiteral("marked") : resultName(r)},
                {QStringLiteral("cfakt"), made.value(0)},
                {QStringLiteral("poradovec"), made.value(1).trimmed()},
                {QStringLiteral("msg"), message}});
    // The op event follows the transfer event, so the books event is always in the file before the
    // outcome.
    log_.op(QStringLiteral("transfer to invoice"), r, message);
}

} // namespace clerkday
