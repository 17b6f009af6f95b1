#include "settlement/Save.h"

#include "app/Workstation.h"
#include "core/Formats.h"
#include "core/Money.h"
#include "db/DbError.h"
#include "db/Journal.h"
#include "db/NamedLock.h"
#include "db/Transaction.h"
#include "db/WorkTable.h"

namespace settlement {

namespace {

// How long a save waits for another workstation's save to finish.
constexpr int kLockWaitSeconds = 30;

QVariant field(const worktable::Rows& rows, size_t row, const QString& name) {
    const qsizetype c = rows.fields.indexOf(name);
    return c < 0 ? QVariant() : rows.rows[row].at(c);
}

// Holds the workstations' number lock for one save.
class NumberLock {
public:
    explicit NumberLock(Connection& db) : db_(db), name_(journal::numberLockName(db.settings().database)) {
        if (!namedlock::take(db_, name_, kLockWaitSeconds))
            throw InputError(QStringLiteral("Účet nelze uložit: jiná stanice právě ukládá a nedokončila to do ") +
                             QString::number(kLockWaitSeconds) + QStringLiteral(" s. Zkuste to prosím znovu."));
    }
    ~NumberLock() {
        try {
            namedlock::release(db_, name_);
        } catch (const DbError&) {
            // A lost connection has released it already.
        }
    }

private:
    Connection& db_;
    QString name_;
};

} // namespace

QString kartouText(Workstation& ws) {
    const worktable::Rows rows = worktable::readRows(ws.mshotel, ws.bill.pracTab);
    const bool card = !rows.rows.empty() && field(rows, 0, QStringLiteral("karta")).toString() == QStringLiteral("A");
    return QStringLiteral("Placeno hotově nebo kartou") +
           (card ? QStringLiteral(" (nastaveno: kartou)?") : QStringLiteral(" (nastaveno: hotově)?"));
}

std::optional<Prepared> prepare(Workstation& ws, const SaveRequest& request) {
    const worktable::Rows rows = worktable::readRows(ws.mshotel, ws.bill.pracTab);
    Prepared p;
    for (size_t r = 0; r < rows.rows.size() && p.newBill; ++r) {
        const QString number = field(rows, r, QStringLiteral("cislouctu")).toString();
        if (!number.isEmpty()) {
            p.newBill = false;
            p.billNumber = number;
        }
    }
    std::optional<size_t> roomRow;
    for (size_t r = 0; r < rows.rows.size() && !roomRow; ++r)
        if (!field(rows, r, QStringLiteral("pokoj")).toString().isEmpty())
            roomRow = r;
    if (!roomRow)
        return std::nullopt;
    p.room = field(rows, *roomRow, QStringLiteral("pokoj")).toString();
    const QVariant guest = field(rows, *roomRow, QStringLiteral("cisloz"));
    if (guest.isNull())
        throw InputError(QStringLiteral("Položka pokoje ") + p.room +
                         QStringLiteral(" nemá číslo hosta; účet nelze uložit."));
    p.guestNumber = formats::sqlNumber(guest.toDouble());
    const QString rowBill = field(rows, *roomRow, QStringLiteral("cislouctu")).toString();
    p.billDate = rowBill.isEmpty() ? QDateTime(request.now.date(), QTime(0, 0))
                                   : field(rows, *roomRow, QStringLiteral("datumuctu")).toDateTime();
    if (!money::parseAmount(request.pricePerNight, &p.pricePerNight))
        throw InputError(QStringLiteral("Cena za noc \"") + request.pricePerNight +
                         QStringLiteral("\" není číslo; účet nebyl uložen."));
    return p;
}

qint64 nextBillNumber(Connection& db, const QDate& today) {
    const QString prefix = today.toString(QStringLiteral("yy")) + QStringLiteral("%1").arg(today.dayOfYear(), 3, 10, QChar(u'0'));
    if (const std::optional<qint64> last = journal::lastNumber(db, prefix))
        return *last + 1;
    return (prefix + QStringLiteral("001")).toLongLong();
}

// Every database step of the save, all or nothing.
void saveInTransaction(Workstation& ws, const Prepared& bill, const SaveRequest& request, Saved& saved) {
    Connection& db = ws.mshotel;
    const QString& table = ws.bill.pracTab;
    Transaction t(db);
    if (!bill.newBill && journal::billInvoiced(db, bill.billNumber))
        throw InputError(QStringLiteral("Prošlo fakturou, nelze opravovat!"));
    saved.billNumber = bill.newBill ? QString::number(nextBillNumber(db, request.now.date())) : bill.billNumber;
    journal::stampWorkTable(db, table,
                            {saved.billNumber, bill.guestNumber, bill.billDate, request.from, request.to,
                             request.card, bill.room, bill.pricePerNight});
    journal::fillChargeDates(db, table, request.now.date());
    const qint64 removed = journal::deleteLoadedRows(db, bill.room, ws.bill.loadedIdents,
                                                     bill.newBill ? std::nullopt : std::optional(bill.billNumber));
    if (removed != ws.bill.loadedIdents.size())
        throw InputError(QStringLiteral("Účet nebyl uložen: položky pokoje ") + bill.room +
                         QStringLiteral(" mezitím změnila jiná stanice. Otevřete pokoj znovu."));
    worktable::copyRowsToCharges(db, table);
    journal::markSaved(db, table);
    const bool hotel = journal::lastModule(db, table) == QStringLiteral("HOTEL");
    journal::deleteJournalRow(db, hotel ? QStringLiteral("UB") : QStringLiteral("KE"), saved.billNumber);
    const double amount = journal::amountToPay(db, table);
    saved.documentNumber = bill.newBill ? nextBillNumber(db, request.now.date()) : saved.billNumber.toLongLong();
    if (!journal::numberFree(db, saved.documentNumber))
        throw InputError(QStringLiteral("Číslo dokladu ") + QString::number(saved.documentNumber) +
                         QStringLiteral(" je v pokladně už obsazeno; účet nebyl uložen."));
    journal::insertJournalRow(db, {hotel, saved.billNumber, request.now, amount, request.card,
                                   saved.documentNumber});
    t.commit();
}

Saved save(Workstation& ws, const Prepared& bill, const SaveRequest& request, const fiscal::Sender& send) {
    Connection& db = ws.mshotel;
    const QString& table = ws.bill.pracTab;
    Saved saved;
    {
        // The lock before the transaction's first read: a snapshot taken
        // earlier would not see a rival's number committed meanwhile.
        NumberLock lock(db);
        retryOnLockConflict([&] { saveInTransaction(ws, bill, request, saved); });
    }
    ws.bill.posledniUcet = QString::number(saved.documentNumber);
    // Registration after the commit; whatever it meets, the working table
    // then holds the saved bill with its codes, so a second save neither
    // registers it again nor loses what the first wrote.
    std::exception_ptr failure;
    try {
        fiscal::dopln_eet(ws, saved.billNumber, send);
    } catch (...) {
        failure = std::current_exception();
    }
    worktable::drop(db, table);
    worktable::createForBill(db, table, saved.billNumber, bill.guestNumber);
    worktable::addOriginalFlag(db, table);
    worktable::markAll(db, table, QStringLiteral("A"));
    ws.bill.loadedIdents = worktable::idents(db, table);
    if (failure)
        std::rethrow_exception(failure);
    return saved;
}

} // namespace settlement
