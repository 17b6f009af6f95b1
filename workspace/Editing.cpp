#include "workspace/Editing.h"

#include "app/Workstation.h"
#include "core/Money.h"
#include "db/DbError.h"
#include "db/WorkTable.h"
#include "workspace/WorkTableModel.h"

#include <cstdlib>

namespace workspace {

namespace {

const QStringList kTypes = {QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("P"),
                            QStringLiteral("U")};

// An empty date box shows blanks where its digits go.
bool dateTyped(const QString& text) {
    return !text.startsWith(QStringLiteral("  "));
}

QDate stripDate(const QString& text) {
    const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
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

qint64 addCharge(Workstation& ws, WorkTableModel& msprac, int currentRow) {
    const bool haveRow = currentRow >= 0 && currentRow < msprac.rowCount();
    auto current = [&](const char* field) {
        return haveRow ? msprac.value(currentRow, QLatin1String(field)) : QVariant();
    };
    // As text, never NULL: the columns are NOT NULL in the suite's schema.
    auto currentText = [&](const char* field) {
        const QString t = current(field).toString();
        return t.isNull() ? QStringLiteral("") : t;
    };
    // A strict server refuses an empty text in the numeric guest number; a
    // lenient one made 0 of it.
    const QVariant guest = current("cisloz");
    const QVariant cisloz = guest.isNull() || guest.toString().isEmpty() ? QVariant(0.0) : guest;
    const qint64 key = worktable::insertWithGuest(ws.mshotel, ws.bill.pracTab, cisloz);
    worktable::updateRow(ws.mshotel, ws.bill.pracTab, key,
                         {{QStringLiteral("pokoj"), currentText("pokoj")},
                          {QStringLiteral("cislouctu"), currentText("cislouctu")},
                          {QStringLiteral("modul"), currentText("modul")},
                          {QStringLiteral("zaloha"), current("zaloha").toInt()},
                          {QStringLiteral("puvodni"), QStringLiteral("N")}});
    return key;
}

TypLeft leaveTypColumn(WorkTableModel& msprac, int row, const StayStrip& strip) {
    const QString typ = msprac.value(row, QStringLiteral("typ")).toString();
    if (!kTypes.contains(typ))
        return TypLeft::NotAType;
    if (typ != QStringLiteral("U") || !dateTyped(strip.fromText) || !dateTyped(strip.toText) ||
        strip.price.isEmpty())
        return TypLeft::Unchanged;
    if (msprac.value(row, QStringLiteral("celkem")).toDouble() != 0)
        return TypLeft::Unchanged;
    const double price = pricePerNight(strip.price);
    const qint64 nights = std::llabs(stripDate(strip.fromText).daysTo(stripDate(strip.toText)));
    msprac.writeRow(row, {{QStringLiteral("celkem"), price * double(nights)},
                          {QStringLiteral("text"), QStringLiteral("Ubytování")}});
    return TypLeft::Priced;
}

} // namespace workspace
