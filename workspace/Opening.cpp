#include "workspace/Opening.h"

#include "core/Cp1250.h"
#include "core/Formats.h"
#include "db/BillNumber.h"
#include "db/Journal.h"
#include "db/Transaction.h"
#include "db/WorkTable.h"
#include "station/Workstation.h"

#include <QFile>

namespace workspace {

namespace {

// konv.sql only records the statement that made the working table.
void recordStatement(const QString& statement) {
    QString text = statement;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    QFile f(QStringLiteral("konv.sql"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(cp1250::encode(text) + "\r\n");
}

// What both openings end with: the rows loaded are remembered, and the
// stay strip and total read.
std::optional<StayFields> stayOf(const worktable::Rows& rows, const QDate& today, bool fallback);

// What a charge added to the bill takes: the room of the first row naming
// one (the row a save takes the room from), the first guest and bill number
// given, and the module and advance of the first row (as the printouts read
// the advance). What no row gives comes from what the opening knew.
OpenedFrom openedFrom(const worktable::Rows& rows, OpenedFrom known) {
    auto column = [&](const char* name) { return rows.fields.indexOf(QLatin1String(name)); };
    auto first = [&](qsizetype c, auto&& given) -> QVariant {
        if (c >= 0)
            for (const QVariantList& row : rows.rows)
                if (given(row[c]))
                    return row[c];
        return {};
    };
    auto nonEmpty = [](const QVariant& v) { return !v.isNull() && !v.toString().isEmpty(); };
    if (const QVariant v = first(column("pokoj"), nonEmpty); v.isValid())
        known.room = v.toString();
    if (const QVariant v = first(column("cisloz"), [](const QVariant& g) { return !g.isNull(); });
        v.isValid())
        known.guest = v.toDouble();
    if (const QVariant v = first(column("cislouctu"), nonEmpty); v.isValid())
        known.billNumber = v.toString();
    if (const QVariant v = first(column("modul"), nonEmpty); v.isValid())
        known.modul = v.toString();
    if (const qsizetype c = column("zaloha"); c >= 0 && !rows.rows.empty())
        known.zaloha = rows.rows.front()[c].toInt();
    return known;
}

// One reading of the new table gives the rows loaded, what the bill was
// opened as and the stay strip.
OpenedBill afterOpening(Workstation& ws, const QDate& today, const OpenedFrom& known) {
    const worktable::Rows rows = worktable::readRows(ws.mshotel, ws.bill.pracTab);
    ws.bill.opened = openedFrom(rows, known);
    const qsizetype ident = rows.fields.indexOf(QStringLiteral("ident"));
    ws.bill.loadedIdents.clear();
    ws.bill.loadedRows.clear();
    for (const QVariantList& row : rows.rows)
        if (ident >= 0 && !row[ident].isNull()) {
            ws.bill.loadedIdents.append(row[ident].toLongLong());
            ws.bill.loadedRows.append(worktable::chargeValues(rows, row));
        }
    OpenedBill opened;
    opened.stay = *stayOf(rows, today, true);
    opened.total = NaplnCelkem(ws);
    return opened;
}

} // namespace

OpenedBill openRoom(Workstation& ws, const QString& room, const QDate& today) {
    Connection& db = ws.mshotel;
    const QString& table = ws.bill.pracTab;
    recordStatement(worktable::roomStatement(db, table, room));
    // Copying the charges reads them with shared locks: a save of another
    // workstation in the way is waited out and the copy made again.
    retryOnLockConflict([&] {
        worktable::drop(db, table);
        worktable::createForRoom(db, table, room);
    });
    worktable::addOriginalFlag(db, table);
    worktable::markAll(db, table, QStringLiteral("N"));
    OpenedFrom known;
    known.room = room;
    // Its charges may all have been settled elsewhere since the list was
    // read: the room still belongs to its module.
    known.modul = journal::moduleOfRoom(db, room);
    return afterOpening(ws, today, known);
}

OpenedBill openBill(Workstation& ws, const QString& billNumber, const QString& guestNumber,
                    const QDate& today) {
    Connection& db = ws.mshotel;
    const QString& table = ws.bill.pracTab;
    billnumber::checked(billNumber);
    retryOnLockConflict([&] {
        worktable::drop(db, table);
        worktable::createForBill(db, table, billNumber, guestNumber);
    });
    worktable::addOriginalFlag(db, table);
    worktable::markAll(db, table, QStringLiteral("A"));
    OpenedFrom known;
    known.billNumber = billNumber;
    if (!guestNumber.isEmpty())
        known.guest = guestNumber.toDouble();
    return afterOpening(ws, today, known);
}

void rememberOpened(Workstation& ws) {
    ws.bill.opened = openedFrom(worktable::readRows(ws.mshotel, ws.bill.pracTab), ws.bill.opened);
}

QString billModule(const Workstation& ws) {
    return ws.bill.opened.modul;
}

std::optional<StayFields> NaplnPobyt(Workstation& ws, const QDate& today, bool fallback) {
    return stayOf(worktable::readRows(ws.mshotel, ws.bill.pracTab), today, fallback);
}

namespace {

std::optional<StayFields> stayOf(const worktable::Rows& rows, const QDate& today, bool fallback) {
    const qsizetype typ = rows.fields.indexOf(QStringLiteral("typ"));
    const qsizetype odda = rows.fields.indexOf(QStringLiteral("odda"));
    const qsizetype doda = rows.fields.indexOf(QStringLiteral("doda"));
    const qsizetype zapokoj = rows.fields.indexOf(QStringLiteral("zapokoj"));
    std::optional<StayFields> found;
    for (const QVariantList& row : rows.rows) {
        if (row[typ].toString() != QStringLiteral("U") || row[odda].isNull())
            continue;
        StayFields f;
        f.from = row[odda].toDate();
        f.to = row[doda].toDate();
        f.pricePerNight = formats::sqlNumber(row[zapokoj].toDouble());
        found = f;
    }
    if (found || !fallback)
        return found;
    StayFields none;
    none.to = today;
    return none;
}

} // namespace

QString NaplnCelkem(Workstation& ws) {
    const std::optional<double> sum = worktable::total(ws.mshotel, ws.bill.pracTab);
    return formats::formatFloat(QStringLiteral("#####0.00 Kč"), sum.value_or(0));
}

} // namespace workspace
