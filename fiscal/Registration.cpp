#include "fiscal/Registration.h"

#include "core/Formats.h"
#include "db/DbError.h"
#include "db/Registrations.h"
#include "db/Transaction.h"
#include "fiscal/SendLog.h"
#include "station/Workstation.h"

#include <QRegularExpression>

namespace fiscal {

namespace {

// A text the library left unset is an empty text, never NULL.
QString text(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

EetSale saleOf(const registrations::Sums& s, bool first) {
    EetSale sale;
    sale.billNumber = s.billNumber;
    sale.saleTime = formats::sqlDateTime(s.saleTime);
    sale.total = formats::sqlNumber(s.total);
    sale.notSubjectToVat = formats::sqlNumber(s.notSubjectToVat);
    sale.baseHigh = formats::sqlNumber(s.baseHigh);
    sale.vatHigh = formats::sqlNumber(s.vatHigh);
    sale.baseLow = formats::sqlNumber(s.baseLow);
    sale.vatLow = formats::sqlNumber(s.vatLow);
    sale.firstSending = first;
    return sale;
}

// A text longer than its column would make the whole answer fail to store;
// it is cut, and the cut shows.
QString fitted(const QString& s, const QHash<QString, int>& lengths, const QString& column) {
    const int length = lengths.value(column, 0);
    if (length <= 0 || s.size() <= length)
        return s;
    return s.left(length - 1) + QStringLiteral("…");
}

registrations::Answer answerOf(Workstation& ws, const EetReply& reply, bool first) {
    const QHash<QString, int> lengths = registrations::textColumnLengths(ws.mshotel);
    registrations::Answer a;
    a.uuid = fitted(text(reply.messageUuid), lengths, QStringLiteral("uuid_zpravy"));
    a.timeSent = fitted(text(reply.timeSent), lengths, QStringLiteral("dat_odesl"));
    a.fik = text(reply.fik);
    a.timeAccepted = fitted(text(reply.timeAccepted), lengths, QStringLiteral("dat_prijeti"));
    a.error = fitted(text(reply.error), lengths, QStringLiteral("chyba"));
    a.pkp = text(reply.pkp);
    a.bkp = text(reply.bkp);
    a.firstSending = first;
    return a;
}

QString answerLine(const QString& what, const registrations::Stored& row, const EetReply& reply) {
    return what + QStringLiteral(" registrace ") + QString::number(row.id) + QStringLiteral(" účtu ") +
           row.sums.billNumber + QStringLiteral(": FIK=") + reply.fik + QStringLiteral(" PKP=") + reply.pkp +
           QStringLiteral(" BKP=") + reply.bkp + QStringLiteral(" UUID=") + reply.messageUuid +
           QStringLiteral(" přijato=") + reply.timeAccepted;
}

// The answer on its row and, when that is the bill's latest registration,
// on the bill's rows and journal row; all or nothing. False when the row had
// a FIK already (then nothing is written).
bool storeOnce(Workstation& ws, const registrations::Stored& row, const registrations::Answer& answer) {
    Connection& db = ws.mshotel;
    bool stored = false;
    retryOnLockConflict([&] {
        Transaction t(db);
        stored = registrations::storeAnswer(db, row.id, answer);
        if (stored) {
            const std::optional<registrations::Stored> latest =
                registrations::latestLocked(db, row.sums.billNumber);
            if (latest && latest->id == row.id) {
                registrations::stampBill(db, row.sums.billNumber, latest->codes, latest->kasaProvRez());
                registrations::stampJournal(db, row.sums.billNumber, latest->codes, latest->kasaProvRez());
            }
        }
        t.commit();
    });
    return stored;
}

// A connection that died while the service was waited for is reconnected
// by the next statement; the answer is stored then. Storing twice is
// harmless: a row that has its FIK takes no other.
bool store(Workstation& ws, const registrations::Stored& row, const registrations::Answer& answer) {
    try {
        return storeOnce(ws, row, answer);
    } catch (const DbError& e) {
        if (!e.connectionLost())
            throw;
    }
    const bool stored = storeOnce(ws, row, answer);
    if (!stored) {
        // Perhaps our own commit, whose answer was lost.
        const std::optional<registrations::Stored> now = registrations::stored(ws.mshotel, row.id);
        return now && now->codes.fik == answer.fik;
    }
    return stored;
}

// The claim on a registration, released when the sending is over (a lost
// connection has released it already).
class Claim {
public:
    Claim(Connection& db, qint64 id) : db_(db), id_(id), held_(registrations::claim(db, id)) {}
    ~Claim() {
        if (!held_)
            return;
        try {
            registrations::release(db_, id_);
        } catch (const DbError&) {
        }
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    bool held() const { return held_; }

private:
    Connection& db_;
    qint64 id_;
    bool held_;
};

// One sending of a recorded registration: claimed, read as stored now,
// sent, its answer stored. `first`: the save's own first sending, which
// stays first only if nobody has sent the row since it was recorded.
Sending sendOne(Workstation& ws, qint64 id, bool first, const Sender& send) {
    Connection& db = ws.mshotel;
    Sending result;
    const Claim claim(db, id);
    if (!claim.held()) {
        result.outcome = Sending::Busy;
        return result;
    }
    const std::optional<registrations::Stored> row = registrations::stored(db, id);
    if (!row || !row->codes.fik.isEmpty()) {
        result.outcome = Sending::AlreadyHasFik;
        result.fik = row ? row->codes.fik : QString();
        return result;
    }
    first = first && row->firstSending && row->uuid.isEmpty();
    EetSettings settings = readEetIni(ws.programDir);
    settings.idKasa = row->idKasa; // the sale as it was recorded
    settings.idProvoz = row->idProvoz;
    const EetSale sale = saleOf(row->sums, first);
    if (!first)
        sendlog::append(ws.programDir, {sale.billNumber, sale.total, sale.saleTime, sale.notSubjectToVat,
                                        sale.baseHigh, sale.vatHigh, sale.baseLow, sale.vatLow});
    const EetReply reply = send(settings, sale);

    // A repeated sending is the same sale: other codes mean another sale
    // (another certificate or taxpayer in eet.ini), and its FIK is not this
    // row's.
    const auto differs = [](const QString& stored, const QString& now) {
        return !stored.isEmpty() && !now.isEmpty() && stored != now;
    };
    if (differs(row->codes.pkp, reply.pkp) || differs(row->codes.bkp, reply.bkp)) {
        sendlog::append(ws.programDir, {answerLine(QStringLiteral("JINÉ KÓDY, NEULOŽENO:"), *row, reply)});
        result.outcome = Sending::CodesDiffer;
        result.reason =
            QStringLiteral("Tržba účtu ") + row->sums.billNumber +
            QStringLiteral(" odeslaná znovu dostala jiné kódy PKP a BKP, než má uložená registrace "
                           "(změnil se certifikát nebo DIČ v eet.ini?). Nic se nepřepsalo; odpověď "
                           "služby je v odesli.log.");
        return result;
    }

    bool stored = false;
    try {
        stored = store(ws, *row, answerOf(ws, reply, first));
    } catch (const DbError& e) {
        // What the service returned must not be lost with the connection.
        sendlog::append(ws.programDir, {answerLine(QStringLiteral("NEULOŽENÁ ODPOVĚĎ:"), *row, reply)});
        throw DbError(
            QStringLiteral("Odpověď služby EET na tržbu účtu ") + row->sums.billNumber +
                QStringLiteral(" se nepodařilo uložit (je v odesli.log); tržba zůstává neodeslaná a "
                               "odešle se znovu při zavření programu.\n") +
                e.message(),
            e.statement(), e.connectionLost(), e.code());
    }
    if (!stored) {
        sendlog::append(ws.programDir,
                        {answerLine(QStringLiteral("NEULOŽENO, REGISTRACE UŽ MÁ FIK:"), *row, reply)});
        result.outcome = Sending::AlreadyHasFik;
        return result;
    }
    result.fik = text(reply.fik);
    result.reason = text(reply.error);
    result.outcome = !result.fik.isEmpty()    ? Sending::Registered
                     : serviceAnswered(reply) ? Sending::Refused
                                              : Sending::NoAnswer;
    return result;
}

} // namespace

Sender directSender(Workstation& ws) {
    return [&ws](const EetSettings& settings, const EetSale& sale) { return ws.eetLib.send(settings, sale); };
}

bool serviceAnswered(const EetReply& reply) {
    // The library puts the service's refusal first as "code: text"; every
    // other failure (nothing sent, no answer, an answer that is none) reads
    // differently.
    static const QRegularExpression refusal(QStringLiteral("^-?\\d{1,3}: "));
    return !reply.fik.isEmpty() || refusal.match(reply.error).hasMatch();
}

qint64 registerAhead(Workstation& ws, const QString& billNumber, const QDateTime& now) {
    Connection& db = ws.mshotel;
    // The bill's latest registration, read once: the sale recorded below
    // becomes the latest itself.
    std::optional<registrations::Stored> latest = registrations::latestLocked(db, billNumber);
    qint64 id = 0;
    if (const std::optional<registrations::Sums> sums = registrations::unregisteredSums(db, billNumber)) {
        const EetSettings settings = readEetIni(ws.programDir);
        registrations::Stored r;
        r.idKasa = settings.idKasa;
        r.idProvoz = settings.idProvoz;
        r.sums = *sums;
        if (latest) {
            const QDateTime at =
                QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
            const QDateTime after = latest->sums.saleTime.addSecs(1);
            r.sums.saleTime = latest->sums.saleTime.isValid() && after > at ? after : at;
        }
        r.uuid = r.timeSent = r.timeAccepted = r.error = QStringLiteral("");
        r.codes = {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
        id = registrations::insert(db, r);
        r.id = id;
        latest = r;
    }
    if (latest) {
        registrations::stampBill(db, billNumber, latest->codes, latest->kasaProvRez());
        registrations::stampJournal(db, billNumber, latest->codes, latest->kasaProvRez());
    }
    return id;
}

Sending dopln_eet(Workstation& ws, qint64 registrationId, const Sender& send) {
    return sendOne(ws, registrationId, true, send);
}

int eet_neodeslane(Workstation& ws) {
    return registrations::unsentCount(ws.mshotel);
}

Resending eet_odeslat_vse(Workstation& ws, const Sender& send) {
    Resending r;
    for (qint64 id : registrations::unsentIds(ws.mshotel)) {
        const Sending s = sendOne(ws, id, false, send);
        if (s.outcome == Sending::Registered)
            ++r.registered;
        else if (s.outcome == Sending::CodesDiffer)
            r.notices.append(s.reason);
        else if (s.outcome == Sending::NoAnswer) {
            r.stoppedBecause = s.reason;
            break;
        }
    }
    r.left = registrations::unsentCount(ws.mshotel);
    return r;
}

Sending dopln_eet_znova(Workstation& ws, qint64 registrationId, const Sender& send) {
    return sendOne(ws, registrationId, false, send);
}

} // namespace fiscal
