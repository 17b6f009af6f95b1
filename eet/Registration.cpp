/*
 * Registers a bill's unregistered sums with the fiscal service through a Sender, then stores the
 * reply in one transaction: the registration row, and its codes stamped on the bill and on the
 * journal. Sending again reuses a stored registration's till, premises and sums, rewrites
 * odesli.log with the sale and updates the stored row. The service is called once per
 * registration; only the database writes are retried on lock conflicts.
 */
#include "eet/Registration.h"

#include "app/Workstation.h"
#include "core/Cp1250.h"
#include "core/Formats.h"
#include "db/DbError.h"
#include "db/Registrations.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFile>

namespace fiscal {

namespace {

// A text the library left unset is an empty text, never NULL: a bill whose
// rows carry bkp "" has been through registration.
QString text(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

EetSale saleOf(const registrations::Sums& s, bool first) {
    EetSale sale;
    sale.billNumber = s.billNumber;
    // The time goes to the library as text, to the second.
    sale.saleTime = s.saleTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    sale.total = formats::sqlNumber(s.total);
    sale.notSubjectToVat = formats::sqlNumber(s.notSubjectToVat);
    sale.baseHigh = formats::sqlNumber(s.baseHigh);
    sale.vatHigh = formats::sqlNumber(s.vatHigh);
    sale.baseLow = formats::sqlNumber(s.baseLow);
    sale.vatLow = formats::sqlNumber(s.vatLow);
    sale.firstSending = first;
    return sale;
}

void writeLog(Workstation& ws, const QStringList& lines, bool append) {
    QFile f(QDir(ws.programDir).filePath(QStringLiteral("odesli.log")));
    // A log that cannot be opened is skipped without error; append is used for unsaved
    // registrations, truncate for each repeated sending.
    if (!f.open(QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate)))
        return;
    for (const QString& line : lines)
        f.write(cp1250::encode(line) + "\r\n");
}

} // namespace

Sender directSender(Workstation& ws) {
    return [&ws](const EetSettings& settings, const EetSale& sale) { return ws.eetLib.send(settings, sale); };
}

void dopln_eet(Workstation& ws, const QString& billNumber, const Sender& send) {
    const std::optional<registrations::Sums> sums = registrations::unregisteredSums(ws.mshotel, billNumber);
    // No unregistered rows means nothing is sent.
    if (!sums)
        return;
    const EetSettings settings = readEetIni(ws.programDir);
    // Sent outside the retry loop, so a lock conflict repeats only the writes and the service sees
    // the sale once.
    const EetReply reply = send(settings, saleOf(*sums, true));

    // Stored even without a FIK, so the registration can be sent again later.
    registrations::Stored r;
    r.idKasa = settings.idKasa;
    r.idProvoz = settings.idProvoz;
    r.sums = *sums;
    r.uuid = text(reply.messageUuid);
    r.timeSent = text(reply.timeSent);
    r.timeAccepted = text(reply.timeAccepted);
    r.error = text(reply.error);
    r.codes = {text(reply.fik), text(reply.pkp), text(reply.bkp)};
    const QString till = settings.idKasa + u'/' + settings.idProvoz + QStringLiteral("/běžný režim");
    try {
        retryOnLockConflict([&] {
            Transaction t(ws.mshotel);
            const qint64 id = registrations::insert(ws.mshotel, r);
            // The codes are read back from the stored row, so the bill and the journal get what
            // the database holds.
            const registrations::Codes codes = registrations::codesOf(ws.mshotel, id);
            registrations::stampBill(ws.mshotel, billNumber, codes, till);
            registrations::stampJournal(ws.mshotel, billNumber, codes, till);
            t.commit();
        });
    } catch (const DbError& e) {
        // What the service returned must not be lost with the rollback.
        writeLog(ws,
                 {QStringLiteral("NEULOŽENÁ REGISTRACE účtu ") + billNumber + QStringLiteral(" FIK=") + r.codes.fik +
                  QStringLiteral(" PKP=") + r.codes.pkp + QStringLiteral(" BKP=") + r.codes.bkp},
                 true);
        // The new error keeps the statement, the lost-connection flag and the code of the
        // original.
        throw DbError(QStringLiteral("Registraci tržby účtu ") + billNumber +
                          QStringLiteral(" se nepodařilo uložit (kódy FIK, PKP a BKP jsou v odesli.log):\n") +
                          e.message(),
                      e.statement(), e.connectionLost(), e.code());
    }
}

int eet_neodeslane(Workstation& ws) {
    return registrations::unsentCount(ws.mshotel);
}

int eet_odeslat_vse(Workstation& ws, const Sender& send) {
    int registered = 0;
    // A DbError from any registration propagates and stops the remaining sendings.
    for (const registrations::Stored& r : registrations::unsent(ws.mshotel))
        if (!dopln_eet_znova(ws, r, send).isEmpty())
            ++registered;
    return registered;
}

QString dopln_eet_znova(Workstation& ws, const registrations::Stored& r, const Sender& send) {
    EetSettings settings = readEetIni(ws.programDir);
    settings.idKasa = r.idKasa; // the sale as it was registered
    settings.idProvoz = r.idProvoz;
    // false marks the sale as a repeated sending.
    const EetSale sale = saleOf(r.sums, false);
    // The log is rewritten for each repeated sending with the sale's fields, one per line.
    writeLog(ws,
             {sale.billNumber, sale.total, sale.saleTime, sale.notSubjectToVat, sale.baseHigh, sale.vatHigh,
              sale.baseLow, sale.vatLow},
             false);
    const EetReply reply = send(settings, sale);
    const QString fik = text(reply.fik);
    retryOnLockConflict([&] {
        Transaction t(ws.mshotel);
        registrations::updateResent(ws.mshotel, r.id, text(reply.messageUuid), text(reply.timeSent), fik,
                                    text(reply.timeAccepted), text(reply.error));
        // The bill carries the codes of its latest registration.
        if (registrations::latestId(ws.mshotel, r.sums.billNumber) == r.id)
            registrations::stampFik(ws.mshotel, r.sums.billNumber, fik);
        t.commit();
    });
    return fik;
}

} // namespace fiscal
