/*
 * Drives one simulated clerk through a working day against the real workstation code. Each step
 * picks an action at random with fixed weights, runs it through run and logs how it ended. Actions
 * include opening a room or bill, adding, changing or deleting a charge, saving, printing and
 * transferring. rng_ is seeded from the setup's seed, index and round. run arms the fault injector
 * around each action and sorts exceptions into refused (InputError) or failed. open_ says whether
 * a bill is open; until one is, a step only opens or transfers. close offers unsent sales for
 * sending, retries dropping the working table, then disconnects.
 */
#include "tests/clerkday/Clerk.h"

#include "core/Formats.h"
#include "db/DbError.h"
#include "db/Overviews.h"
#include "db/WorkTable.h"
#include "settlement/Close.h"
#include "station/Workstation.h"
#include "tests/clerkday/Hotel.h"
#include "tests/clerkday/ServiceModes.h"
#include "tests/clerkday/Worker.h"
#include "tests/clerkday/WorkerFaults.h"
#include "workspace/Editing.h"

#include <QJsonObject>
#include <QThread>
#include <cmath>

namespace clerkday {

namespace {

// The five charge types addCharge draws from; "Q" lies outside them on purpose.
const QStringList kTypes = {QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("P"),
                            QStringLiteral("M"), QStringLiteral("U")};

// Every type that is not U, M, S or R maps to "Recepce". That includes P and the stray Q.
QString kindName(const QString& typ) {
    if (typ == QStringLiteral("U"))
        return QStringLiteral("Ubytování");
    if (typ == QStringLiteral("M"))
        return QStringLiteral("Poplatek");
    if (typ == QStringLiteral("S"))
        return QStringLiteral("Služba");
    if (typ == QStringLiteral("R"))
        return QStringLiteral("Restaurace");
    return QStringLiteral("Recepce");
}

// The field of an overview row by name.
QVariant field(const overviews::Rows& rows, const QVariantList& row, const char* name) {
    // indexOf gives -1 for a column the overview lacks, and value(-1) then returns an invalid
    // QVariant instead of failing.
    return row.value(rows.fields.indexOf(QLatin1String(name)));
}

} // namespace

// The stream value index*1000+round keeps workers and rounds apart while round stays below 1000.
// For example, index 2 and round 3 give 2003.
Clerk::Clerk(Station& station, const WorkerSetup& setup, EventLog& log, WorkerFaults& faults)
    : st_(station), setup_(setup), log_(log), faults_(faults),
      rng_(setup.seed, 0xC1E4C, setup.index * 1000 + setup.round) {
    // The real fiscal library, sending to the day's local EET service.
    sender_ = fiscal::directSender(st_.ws);
}

// With faults off, the service keeps the default mode. Only an unhealthy mode is logged as a
// fault.
void Clerk::setServiceMode() {
    const ServiceMode mode = setup_.faults ? pickServiceMode(rng_) : ServiceMode();
    writeServiceSettings(setup_.dir, setup_.eetUrl, setup_.index, mode);
    if (!mode.healthy())
        log_.fault(QStringLiteral("EET service: ") + mode.name);
}

// The injector is disarmed on every path that a catch here covers. When the caller passes message,
// the text goes back to the caller unlogged, so the caller can log its own summary once.
Result Clerk::run(const QString& kind, const std::function<void()>& work, bool saving, QString* message) {
    faults_.arm(rng_, saving);
    Result result = Result::Ok;
    QString text;
    try {
        work();
    } catch (const InputError& e) {
        result = Result::Refused;
        text = e.text();
    } catch (const DbError& e) {
        result = Result::Failed;
        text = e.message();
    } catch (const std::exception& e) {
        result = Result::Failed;
        text = QString::fromUtf8(e.what());
    }
    faults_.disarm();
    if (message)
        *message = text;
    else
        log_.op(kind, result, text);
    return result;
}

// Keys are lower-cased, so lookups such as "puvodni" and "typ" work whatever case the table
// reports its columns in.
QList<QVariantMap> Clerk::workTableRows() {
    const worktable::Rows rows = worktable::readRows(st_.ws.mshotel, st_.ws.bill.pracTab);
    QList<QVariantMap> maps;
    for (const QVariantList& row : rows.rows) {
        QVariantMap m;
        for (int i = 0; i < rows.fields.size(); ++i)
            m.insert(rows.fields[i].toLower(), row.value(i));
        maps.append(m);
    }
    return maps;
}

// For example, index 0, round 2 and counter_ 5 give 1e10 + 2e5 + 6 = 10000200006. Ids stay apart
// across workers and rounds while a round uses fewer than 1e5 numbers. counter_ is shared with
// changeTag.
double Clerk::nextChargeId() {
    return double(setup_.index + 1) * 1e10 + double(setup_.round) * 1e5 + double(++counter_);
}

// For example, "w1r0n7". It draws from the same counter as nextChargeId.
QString Clerk::changeTag() {
    return QStringLiteral("w%1r%2n%3").arg(setup_.index).arg(setup_.round).arg(++counter_);
}

void Clerk::step() {
    if (!open_) {
        // With nothing open, a room is opened 5 times in 9, a bill 3 in 9, and a transfer made 1
        // in 9.
        switch (rng_.weighted({5, 3, 1})) {
        case 0:
            return openRoom();
        case 1:
            return openBill();
        default:
            return transfer();
        }
    }
    // The nine weights total 10.3, so a save is chosen about 2.4/10.3, or 23%, of the time.
    switch (rng_.weighted({2.2, 1.5, 0.8, 2.4, 0.7, 0.6, 0.5, 1.0, 0.6})) {
    case 0:
        return addCharge();
    case 1:
        return changeCharge();
    case 2:
        return deleteCharge();
    case 3:
        return save();
    case 4:
        return printBill();
    case 5:
        return printReceipt();
    case 6:
        return transfer();
    case 7:
        return openRoom();
    default:
        return openBill();
    }
}

void Clerk::openRoom() {
    // A true answer ends the step before any room is listed.
    if (readBackUnknownSave())
        return;
    QStringList rooms;
    try {
        const overviews::Rows rows = overviews::openRooms(st_.ws.mshotel);
        for (const QVariantList& row : rows.rows)
            rooms << field(rows, row, "pokoj").toString();
    } catch (const DbError& e) {
        // A failed overview is logged as a failed open, and open_ keeps its old value.
        log_.op(QStringLiteral("open room"), Result::Failed, e.message());
        return;
    }
    if (rooms.isEmpty())
        return;
    const QString room = rng_.pick(rooms);
    workspace::OpenedBill opened;
    const Result r = run(QStringLiteral("open room"),
                         [&] { opened = workspace::openRoom(st_.ws, room, st_.clock.now().date()); });
    // A refused or failed open leaves open_ false, so the next step can only open or transfer.
    open_ = r == Result::Ok;
    if (open_) {
        stay_ = opened.stay;
        // The previous price is kept when the stay gives none.
        price_ = opened.stay.pricePerNight.value_or(price_);
    }
}

void Clerk::openBill() {
    if (readBackUnknownSave())
        return;
    QList<QPair<QString, QString>> bills; // number, guest
    try {
        const overviews::Rows rows = overviews::bills(st_.ws.mshotel);
        for (const QVariantList& row : rows.rows) {
            // The window refuses an invoiced bill before anything runs.
            if (field(rows, row, "uzfa").toString() == QStringLiteral("F"))
                continue;
            const QVariant guest = field(rows, row, "cisloz");
            bills.append({field(rows, row, "cislouctu").toString(),
                          guest.isNull() ? QString() : formats::sqlNumber(guest.toDouble())});
        }
    } catch (const DbError& e) {
        log_.op(QStringLiteral("open bill"), Result::Failed, e.message());
        return;
    }
    if (bills.isEmpty())
        return;
    // The day's latest bills are the ones clerks come back to.
    const auto [number, guest] = bills.at(std::max(0, int(bills.size()) - rng_.range(1, 8)));
    workspace::OpenedBill opened;
    const Result r = run(QStringLiteral("open bill"), [&] {
        opened = workspace::openBill(st_.ws, number, guest, st_.clock.now().date());
    });
    open_ = r == Result::Ok;
    if (open_) {
        stay_ = opened.stay;
        price_ = opened.stay.pricePerNight.value_or(price_);
    }
}

void Clerk::addCharge() {
    // Now and then a type outside the five: the form must refuse it.
    const bool strayType = rng_.chance(0.03);
    const QString typ = strayType ? QStringLiteral("Q") : rng_.pick(kTypes);
    // The amount is a multiple of 10 from 50 upward, and 3 times in 10 it also has 0.5 added. For
    // example, a draw of 12 gives 120 or 120.5.
    const double celkem = rng_.range(5, 400) * 10 + (rng_.chance(0.3) ? 0.5 : 0);
    const double id = nextChargeId();
    // The text carries the charge id, so the row can be told apart later.
    QString text = kindName(typ) + u' ' + QString::number(qint64(id));
    // Now and then a text the tables cannot hold: the form must refuse it
    // whole.
    if (rng_.chance(0.05))
        text += rng_.chance(0.5) ? QStringLiteral(" čaj \U0001F375") : QStringLiteral(" чай");
    const Parts parts = partsOf(typ, celkem);
    // A separate kind name keeps refusals of the stray type apart from ordinary adds in the log.
    run(QString::fromLatin1(strayType ? "add charge (type outside the five)" : "add charge"), [&] {
        QVariantMap values = workspace::newChargeDefaults(st_.ws);
        values.insert(QStringLiteral("typ"), typ);
        values.insert(QStringLiteral("text"), text);
        values.insert(QStringLiteral("uctenka"), id);
        values.insert(QStringLiteral("celkem"), celkem);
        values.insert(QStringLiteral("celkem_5"), parts.celkem_5);
        values.insert(QStringLiteral("dan_5"), parts.dan_5);
        values.insert(QStringLiteral("celkem_23"), parts.celkem_23);
        values.insert(QStringLiteral("dan_23"), parts.dan_23);
        values.insert(QStringLiteral("celkem_0"), parts.celkem_0);
        workspace::insertCharge(st_.ws, values);
    });
}

void Clerk::changeCharge() {
    QList<QVariantMap> rows;
    try {
        // The detail form writes only rows not yet on a saved bill.
        for (const QVariantMap& row : workTableRows())
            if (row.value(QStringLiteral("puvodni")).toString() == QStringLiteral("N"))
                rows.append(row);
    } catch (const DbError& e) {
        log_.op(QStringLiteral("change charge"), Result::Failed, e.message());
        return;
    }
    if (rows.isEmpty())
        return;
    const QVariantMap row = rng_.pick(rows);
    const QString typ = row.value(QStringLiteral("typ")).toString();
    const double celkem = rng_.range(5, 400) * 10 + (rng_.chance(0.3) ? 0.5 : 0);
    const ChargeVersion was = ChargeVersion::ofRow(row);
    // The kind and the old uctenka are cut to 34 characters before the tag is added, so each
    // change gets a distinct text.
    const QString text = (kindName(typ) + u' ' + was.uctenka).left(34) + u' ' + changeTag();
    const Parts parts = partsOf(typ, celkem);
    const qint64 key = row.value(QLatin1String(worktable::kRowKey)).toLongLong();
    run(QStringLiteral("change charge"), [&] {
        worktable::updateRow(st_.ws.mshotel, st_.ws.bill.pracTab, key,
                             {{QStringLiteral("text"), text},
                              {QStringLiteral("celkem"), celkem},
                              {QStringLiteral("celkem_5"), parts.celkem_5},
                              {QStringLiteral("dan_5"), parts.dan_5},
                              {QStringLiteral("celkem_23"), parts.celkem_23},
                              {QStringLiteral("dan_23"), parts.dan_23},
                              {QStringLiteral("celkem_0"), parts.celkem_0}});
    });
}

void Clerk::deleteCharge() {
    QList<QVariantMap> rows;
    try {
        rows = workTableRows();
    } catch (const DbError& e) {
        log_.op(QStringLiteral("delete charge"), Result::Failed, e.message());
        return;
    }
    if (rows.isEmpty())
        return;
    // Unlike changeCharge, any row can be picked here, including rows already on a saved bill.
    const qint64 key = rng_.pick(rows).value(QLatin1String(worktable::kRowKey)).toLongLong();
    run(QStringLiteral("delete charge"),
        [&] { worktable::deleteRow(st_.ws.mshotel, st_.ws.bill.pracTab, key); });
}

void Clerk::close() {
    // As the window: unsent sales are offered for sending again, and the
    // clerk mostly agrees.
    int unsent = 0;
    try {
        // A failed count counts as zero unsent, so closing goes ahead without offering to send.
        unsent = fiscal::eet_neodeslane(st_.ws);
    } catch (const DbError&) {
    }
    // The clerk agrees to send 7 times in 10.
    if (unsent > 0 && rng_.chance(0.7)) {
        setServiceMode();
        fiscal::Resending sent;
        QString message;
        const Result r = run(
            QStringLiteral("send again at closing"), [&] { sent = fiscal::eet_odeslat_vse(st_.ws, sender_); },
            false, &message);
        if (r == Result::Ok)
            message = QStringLiteral("%1 registered, %2 left").arg(sent.registered).arg(sent.left);
        log_.op(QStringLiteral("send again at closing"), r, message);
    }
    // A closing the server refused leaves the module open: the clerk closes
    // it again a little later (a restarting server takes a few seconds).
    Result r = Result::Failed;
    // At most 8 tries, 1 second apart, which means at most about 7 seconds of waiting.
    for (int attempt = 0; attempt < 8 && r != Result::Ok; ++attempt) {
        if (attempt > 0)
            QThread::msleep(1000);
        r = run(QStringLiteral("close"), [&] { settlement::dropWorkTable(st_.ws); });
    }
    // This disconnects whatever the closing came to; the end event records whether the close went
    // through.
    settlement::disconnect(st_.ws);
    log_.write({{QStringLiteral("ev"), QStringLiteral("end")}, {QStringLiteral("closed"), r == Result::Ok}});
}

} // namespace clerkday
