/*
 * Checks and writes charges of the working table. newChargeDefaults builds a row from
 * ws.bill.opened. insertCharge overlays the caller's values with lower-cased keys and runs
 * chargeProblem: type and text present, type among the five, then unstorableText against lengths
 * read from the table. It throws InputError before any write. leaveTypColumn prices an
 * accommodation row from the stay strip.
 */
#include "workspace/Editing.h"

#include "core/Formats.h"
#include "core/Money.h"
#include "db/DbError.h"
#include "db/WorkTable.h"
#include "station/Workstation.h"
#include "workspace/ChargeTexts.h"
#include "workspace/WorkTableModel.h"

#include <cstdlib>

namespace workspace {

namespace {

const QStringList kTypes = {QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("M"),
                            QStringLiteral("P"), QStringLiteral("U")};

// An empty date box shows blanks where its digits go.
bool dateTyped(const QString& text) {
    // A box with digits typed only partly still counts as typed, and stripDate must then parse it.
    return !text.startsWith(QStringLiteral("  "));
}

QDate stripDate(const QString& text) {
    const QDate d = formats::parseShortDate(text);
    if (!d.isValid())
        throw InputError(QStringLiteral("Datum pobytu \"") + text + QStringLiteral("\" není platné datum."));
    return d;
}

} // namespace

double pricePerNight(const QString& text) {
    double value = 0;
    if (!money::parseAmount(text, &value))
        throw InputError(QStringLiteral("Cena za noc \"") + text +
                         QStringLiteral("\" není číslo. Zapište ji číslicemi, desetinnou tečkou."));
    return value;
}

bool isChargeType(const QString& typ) {
    return kTypes.contains(typ);
}

// Null parts of the opened bill become 0.0 or an empty text; zaloha passes through as it is.
QVariantMap newChargeDefaults(Workstation& ws) {
    const OpenedFrom& opened = ws.bill.opened;
    // A number, never an empty text: a strict server refuses that in the
    // numeric guest number, a lenient one made 0 of it.
    return {
        {QStringLiteral("cisloz"), opened.guest.isNull() ? QVariant(0.0) : opened.guest},
        {QStringLiteral("pokoj"), opened.room.isNull() ? QStringLiteral("") : opened.room},
        {QStringLiteral("cislouctu"), opened.billNumber.isNull() ? QStringLiteral("") : opened.billNumber},
        {QStringLiteral("modul"), opened.modul.isNull() ? QStringLiteral("") : opened.modul},
        {QStringLiteral("zaloha"), opened.zaloha},
        {QStringLiteral("puvodni"), QStringLiteral("N")}};
}

QString chargeProblem(Workstation& ws, const QVariantMap& values) {
    const QString typ = values.value(QStringLiteral("typ")).toString();
    // A missing key converts to an empty string, so missing and empty are refused alike.
    if (typ.isEmpty() || values.value(QStringLiteral("text")).toString().isEmpty())
        return QStringLiteral("Není TYP služby nebo TEXT! Nutné!");
    if (!isChargeType(typ))
        return QStringLiteral("Typ jen R, S, P, U, M!");
    // Column lengths are read from the table on every check.
    return unstorableText(values, worktable::textLengths(ws.mshotel, ws.bill.pracTab));
}

qint64 insertCharge(Workstation& ws, const QVariantMap& values) {
    QVariantMap row = newChargeDefaults(ws);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.insert(it.key().toLower(), it.value());
    // The merged row is checked, so the defaults count towards it.
    if (const QString problem = chargeProblem(ws, row); !problem.isEmpty())
        throw InputError(problem);
    // One statement: the row is there with all its values, or not at all.
    return worktable::insertRow(ws.mshotel, ws.bill.pracTab, row);
}

TypLeft leaveTypColumn(WorkTableModel& msprac, int row, const StayStrip& strip) {
    const QString typ = msprac.value(row, QStringLiteral("typ")).toString();
    if (!kTypes.contains(typ))
        return TypLeft::NotAType;
    // Only a "U" row with both dates typed and a price entered gets priced.
    if (typ != QStringLiteral("U") || !dateTyped(strip.fromText) || !dateTyped(strip.toText) ||
        strip.price.isEmpty())
        return TypLeft::Unchanged;
    // A nonzero amount is left alone, so leaving the column again does not overwrite it.
    if (msprac.value(row, QStringLiteral("celkem")).toDouble() != 0)
        return TypLeft::Unchanged;
    // The price is parsed before the dates, so a bad price is reported first; any throw leaves the
    // row unwritten.
    const double price = pricePerNight(strip.price);
    // From the 10th to the 13th gives 3 nights in either order; at 850 a night the amount is 2550.
    const qint64 nights = std::llabs(stripDate(strip.fromText).daysTo(stripDate(strip.toText)));
    msprac.writeRow(row, {{QStringLiteral("celkem"), price * double(nights)},
                          {QStringLiteral("text"), QStringLiteral("Ubytování")}});
    return TypLeft::Priced;
}

} // namespace workspace
