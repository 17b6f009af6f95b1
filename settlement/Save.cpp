#include "settlement/Save.h"

#include "core/Formats.h"
#include "core/Money.h"
#include "db/BillClaim.h"
#include "db/DbError.h"
#include "db/Journal.h"
#include "db/Numbering.h"
#include "db/Registrations.h"
#include "db/Transaction.h"
#include "db/WorkTable.h"
#include "station/Workstation.h"
#include "workspace/Opening.h"

#include <QHash>
#include <algorithm>

namespace settlement {

namespace {

QVariant field(const worktable::Rows& rows, size_t row, const QString& name) {
    const qsizetype c = rows.fields.indexOf(name);
    return c < 0 ? QVariant() : rows.rows[row].at(c);
}

// Written to a saved bill's rows meanwhile by the registration, the sending
// again and the printouts; a re-save puts back its own.
const QStringList kWrittenMeanwhile = {QStringLiteral("fik"),   QStringLiteral("pkp"),
                                       QStringLiteral("bkp"),   QStringLiteral("kasa_prov_rez"),
                                       QStringLiteral("dolar"), QStringLiteral("libra"),
                                       QStringLiteral("frank"), QStringLiteral("euro")};

QString whatWasOpened(const Prepared& bill) {
    return bill.newBill ? QStringLiteral("položky pokoje ") + bill.room
                        : QStringLiteral("účet ") + bill.billNumber;
}

InputError changedMeanwhile(const Prepared& bill) {
    return InputError(QStringLiteral("Účet nebyl uložen: ") + whatWasOpened(bill) +
                      QStringLiteral(" mezitím změnila jiná stanice. Otevřete ") +
                      (bill.newBill ? QStringLiteral("pokoj") : QStringLiteral("účet")) +
                      QStringLiteral(" znovu."));
}

// The rows loaded must still be stored as they were: another workstation's
// save or correction in between would otherwise be overwritten unseen.
void checkLoadedRows(Workstation& ws, const Prepared& bill) {
    Connection& db = ws.mshotel;
    const QList<QVariantMap> stored = journal::lockedCharges(db, ws.bill.loadedIdents);
    if (!loadedRowsChanged(ws.bill.loadedRows, stored).isEmpty())
        throw changedMeanwhile(bill);
    if (!bill.newBill) {
        QList<qint64> now = journal::lockedBillIdents(db, bill.billNumber);
        QList<qint64> loaded = ws.bill.loadedIdents;
        std::sort(now.begin(), now.end());
        std::sort(loaded.begin(), loaded.end());
        if (now != loaded)
            throw changedMeanwhile(bill);
    }
}

// Every database step of the save, all or nothing.
void saveInTransaction(Workstation& ws, const Prepared& bill, const SaveRequest& request, Saved& saved,
                       bool& committing) {
    Connection& db = ws.mshotel;
    const QString& table = ws.bill.pracTab;
    Transaction t(db);
    // A sending's answer being stored for this bill is waited for (or waits
    // for this save) before any of the bill's rows is touched.
    if (!bill.newBill)
        registrations::latestLocked(db, bill.billNumber);
    if (!bill.newBill && journal::billInvoiced(db, bill.billNumber))
        throw InputError(QStringLiteral("Prošlo fakturou, nelze opravovat!"));
    checkLoadedRows(ws, bill);
    saved.billNumber =
        bill.newBill ? QString::number(numbering::next(db, request.now.date())) : bill.billNumber;
    journal::stampWorkTable(db, table,
                            {saved.billNumber, bill.guestNumber, bill.billDate, request.from, request.to,
                             request.card, bill.room, bill.pricePerNight});
    journal::fillChargeDates(db, table, request.now.date());
    const qint64 removed = journal::deleteLoadedRows(
        db, bill.room, ws.bill.loadedIdents, bill.newBill ? std::nullopt : std::optional(bill.billNumber));
    if (removed != ws.bill.loadedIdents.size())
        throw changedMeanwhile(bill);
    worktable::copyRowsToCharges(db, table);
    journal::markSaved(db, table);
    // The bill's module is that of the charges as loaded, never that of a
    // row added later; only a bill opened without any charge goes by its
    // last row.
    const QString module = workspace::billModule(ws);
    const bool hotel =
        (module.isEmpty() ? journal::lastModule(db, table) : module) == QStringLiteral("HOTEL");
    journal::deleteJournalRow(db, saved.billNumber);
    const double amount = journal::amountToPay(db, table);
    // The number was taken above everything in use under the lock, and the
    // journal's stretch of the day is locked since: the document number is
    // the bill number.
    saved.documentNumber = saved.billNumber.toLongLong();
    if (!journal::numberFree(db, saved.documentNumber))
        throw InputError(QStringLiteral("Číslo dokladu ") + QString::number(saved.documentNumber) +
                         QStringLiteral(" je v pokladně už obsazeno jiným dokladem; účet nebyl uložen."));
    saved.journalRowId = journal::insertJournalRow(
        db, {hotel, saved.billNumber, request.now, amount, request.card, saved.documentNumber});
    // The sale is recorded before the service is asked, in this
    // transaction: it is sent after the commit and, whatever fails then,
    // found unsent afterwards.
    saved.registrationId = fiscal::registerAhead(ws, saved.billNumber, request.now);
    committing = true;
    t.commit();
}

// The working table becomes the saved bill as stored, codes included, and
// is what the next save compares with.
void reloadSavedBill(Workstation& ws, const QString& billNumber, const QString& guestNumber) {
    Connection& db = ws.mshotel;
    const QString& table = ws.bill.pracTab;
    retryOnLockConflict([&] {
        worktable::drop(db, table);
        worktable::createForBill(db, table, billNumber, guestNumber);
    });
    worktable::addOriginalFlag(db, table);
    worktable::markAll(db, table, QStringLiteral("A"));
    const worktable::Rows rows = worktable::readRows(db, table);
    ws.bill.loadedIdents.clear();
    ws.bill.loadedRows.clear();
    const qsizetype ident = rows.fields.indexOf(QStringLiteral("ident"));
    for (const QVariantList& row : rows.rows) {
        ws.bill.loadedIdents.append(row[ident].toLongLong());
        ws.bill.loadedRows.append(worktable::chargeValues(rows, row));
    }
    workspace::rememberOpened(ws);
}

QString storedNotice(const QString& billNumber, bool reloaded = true) {
    const QString stored = QStringLiteral("Spojení s databází se při ukládání přerušilo, účet ") +
                           billNumber + QStringLiteral(" však byl uložen.");
    return reloaded
               ? stored + QStringLiteral(" Pracovní tabulka je načtena z uloženého účtu; zkontrolujte jej, "
                                         "znovu jej neukládejte.")
               : stored;
}

InputError notStored(const QString& reason) {
    return InputError(
        QStringLiteral("Spojení s databází se při ukládání přerušilo; účet nebyl uložen, nic se "
                       "nezapsalo. Uložte jej prosím znovu.\n") +
        reason);
}

InputError unknownOutcome(const QString& billNumber) {
    return InputError(
        QStringLiteral("Spojení s databází se přerušilo právě při dokončení uložení účtu ") + billNumber +
        QStringLiteral(" a nelze zjistit, zda byl uložen. Účet neukládejte znovu: až bude spojení "
                       "obnoveno, program při dalším kroku nejprve zjistí, co je uloženo, a oznámí to."));
}

// A re-saved bill keeps the date it was saved with: that of its rows as
// loaded (a row added since has none), else of any row that carries one.
QDateTime billDateOf(Workstation& ws, const worktable::Rows& rows, const QString& billNumber,
                     const SaveRequest& request) {
    for (const QVariantMap& row : ws.bill.loadedRows)
        if (row.value(QStringLiteral("cislouctu")).toString() == billNumber &&
            !row.value(QStringLiteral("datumuctu")).isNull())
            return row.value(QStringLiteral("datumuctu")).toDateTime();
    for (size_t r = 0; r < rows.rows.size(); ++r)
        if (field(rows, r, QStringLiteral("cislouctu")).toString() == billNumber &&
            !field(rows, r, QStringLiteral("datumuctu")).isNull())
            return field(rows, r, QStringLiteral("datumuctu")).toDateTime();
    return QDateTime(request.now.date(), QTime(0, 0));
}

} // namespace

QString loadedRowsChanged(const QList<QVariantMap>& loaded, const QList<QVariantMap>& stored) {
    QHash<qint64, const QVariantMap*> byIdent;
    for (const QVariantMap& row : stored)
        byIdent.insert(row.value(QStringLiteral("ident")).toLongLong(), &row);
    for (const QVariantMap& before : loaded) {
        const qint64 ident = before.value(QStringLiteral("ident")).toLongLong();
        const QVariantMap* now = byIdent.value(ident);
        if (!now)
            return QStringLiteral("položka ") + QString::number(ident) + QStringLiteral(" už není uložena");
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (kWrittenMeanwhile.contains(it.key()))
                continue;
            const QVariant after = now->value(it.key());
            const bool same = (it.value().isNull() && after.isNull()) ||
                              (!it.value().isNull() && !after.isNull() && it.value() == after);
            if (!same)
                return QStringLiteral("položka ") + QString::number(ident) + QStringLiteral(", sloupec ") +
                       it.key();
        }
    }
    return QString();
}

QString kartouText(Workstation& ws) {
    const worktable::Rows rows = worktable::readRows(ws.mshotel, ws.bill.pracTab);
    const bool card =
        !rows.rows.empty() && field(rows, 0, QStringLiteral("karta")).toString() == QStringLiteral("A");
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
    p.billDate =
        p.newBill ? QDateTime(request.now.date(), QTime(0, 0)) : billDateOf(ws, rows, p.billNumber, request);
    if (!money::parseAmount(request.pricePerNight, &p.pricePerNight))
        throw InputError(QStringLiteral("Cena za noc \"") + request.pricePerNight +
                         QStringLiteral("\" není číslo; účet nebyl uložen."));
    return p;
}

std::optional<QString> resolveUnknownSave(Workstation& ws, const fiscal::Sender& send) {
    if (ws.bill.unknownSaveBill.isEmpty())
        return std::nullopt;
    const QString billNumber = ws.bill.unknownSaveBill;
    const qint64 registrationId = ws.bill.unknownSaveRegistrationId;
    bool stored = false;
    try {
        stored = journal::journalRowStored(ws.mshotel, ws.bill.unknownSaveJournalId, billNumber.toLongLong());
    } catch (const DbError&) {
        throw unknownOutcome(billNumber);
    }
    ws.bill.unknownSaveBill.clear();
    ws.bill.unknownSaveJournalId = 0;
    ws.bill.unknownSaveRegistrationId = 0;
    if (!stored)
        return QStringLiteral("Předchozí ukládání účtu ") + billNumber +
               QStringLiteral(
                   " se nedokončilo: účet nebyl uložen, nic se nezapsalo. Uložte jej prosím znovu.");
    ws.bill.posledniUcet = billNumber;
    // The commit went through, so a working table still holding that bill
    // holds its stamped rows; one opened since is left alone.
    const worktable::Rows rows = worktable::readRows(ws.mshotel, ws.bill.pracTab);
    std::optional<QString> guest;
    for (size_t r = 0; r < rows.rows.size() && !guest; ++r)
        if (field(rows, r, QStringLiteral("cislouctu")).toString() == billNumber)
            guest = formats::sqlNumber(field(rows, r, QStringLiteral("cisloz")).toDouble());
    std::exception_ptr failure;
    try {
        if (registrationId != 0)
            fiscal::dopln_eet(ws, registrationId, send);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        if (guest)
            reloadSavedBill(ws, billNumber, *guest);
    } catch (const DbError&) {
        if (!failure)
            throw;
    }
    if (failure)
        std::rethrow_exception(failure);
    return storedNotice(billNumber, guest.has_value());
}

Saved save(Workstation& ws, const Prepared& bill, const SaveRequest& request, const fiscal::Sender& send) {
    Connection& db = ws.mshotel;
    Saved saved;
    bool committing = false;
    {
        // The lock before the transaction's first read: a snapshot taken
        // earlier would not see a rival's number committed meanwhile.
        numbering::Lock lock(db);
        std::optional<billclaim::Held> claim;
        if (!bill.newBill) {
            // A transfer to an invoice holds the bill while the invoicing
            // program runs: its content must stay what went into the invoice.
            if (!billclaim::tryClaim(db, bill.billNumber))
                throw InputError(
                    QStringLiteral("Účet ") + bill.billNumber +
                    QStringLiteral(" právě převádí do faktury jiná stanice; nelze jej teď uložit. "
                                   "Zkuste to prosím znovu, až převod skončí."));
            claim.emplace(db, QList<QString>{bill.billNumber});
        }
        try {
            retryOnLockConflict([&] {
                committing = false;
                saveInTransaction(ws, bill, request, saved, committing);
            });
        } catch (const DbError& e) {
            if (!e.connectionLost())
                throw;
            // The server rolls back a transaction whose connection died,
            // unless it was the commit whose answer got lost: read it back.
            if (!committing)
                throw notStored(e.message());
            try {
                if (!journal::journalRowStored(db, saved.journalRowId, saved.documentNumber))
                    throw notStored(e.message());
            } catch (const DbError&) {
                ws.bill.unknownSaveBill = saved.billNumber;
                ws.bill.unknownSaveJournalId = saved.journalRowId;
                ws.bill.unknownSaveRegistrationId = saved.registrationId;
                throw unknownOutcome(saved.billNumber);
            }
            saved.notice = storedNotice(saved.billNumber);
        }
    }
    ws.bill.posledniUcet = QString::number(saved.documentNumber);
    // The first sending after the commit; whatever it meets, the working
    // table then holds the saved bill with its codes, so a second save
    // neither registers it again nor loses what the first wrote.
    std::exception_ptr failure;
    try {
        if (saved.registrationId != 0)
            saved.sending = fiscal::dopln_eet(ws, saved.registrationId, send);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        reloadSavedBill(ws, saved.billNumber, bill.guestNumber);
    } catch (const DbError&) {
        // The sending's own failure says more (what became of the sale).
        if (!failure)
            throw;
    }
    if (failure)
        std::rethrow_exception(failure);
    return saved;
}

} // namespace settlement
