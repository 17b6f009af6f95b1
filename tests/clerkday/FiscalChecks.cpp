/*
 * Checks fiscal registrations against what the local EET service logged as accepted. First it
 * indexes accepted sendings by BKP and flags any BKP accepted as a first sending twice. Then it
 * checks each eet row's FIK against those sendings, and each accepted BKP for a row that carries
 * it. At the final closing it also requires every billed charge row and journal row to carry its
 * bill's latest registration codes.
 */
#include "tests/clerkday/FiscalChecks.h"

#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QSet>

namespace clerkday {

namespace {

QString text(const QVariantMap& row, const char* column) {
    return row.value(QLatin1String(column)).toString();
}

QString codes(const QVariantMap& row) {
    return text(row, "fik") + u' ' + text(row, "pkp") + u' ' + text(row, "bkp");
}

bool isBillRow(const QVariantMap& r) {
    const QString typ = text(r, "typ");
    return typ == QStringLiteral("UB") || typ == QStringLiteral("KE");
}

} // namespace

QList<QJsonObject> readServiceLog(const QString& path) {
    QList<QJsonObject> entries;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return entries;
    // Whole lines only: the service may be writing the last one.
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The last piece after the split is either the empty tail after the final newline or a partly
    // written line, so it is skipped. A line that is not a JSON object gives an empty object,
    // which is then ignored as not accepted.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        entries.append(QJsonDocument::fromJson(lines[i]).object());
    return entries;
}

QList<Violation> checkFiscal(const Books& books, const QList<QJsonObject>& serviceLog, bool final) {
    QList<Violation> found;
    QMap<QString, int> firsts;           // BKP → first sendings accepted
    QMap<QString, QSet<QString>> issued; // BKP → FIKs of registrations
    QMap<QString, QString> billOfBkp;    // BKP → bill number sent with it
    for (const QJsonObject& e : serviceLog) {
        if (e.value(QStringLiteral("outcome")).toString() != QStringLiteral("accepted"))
            continue;
        const QString bkp = e.value(QStringLiteral("bkp")).toString();
        issued[bkp].insert(e.value(QStringLiteral("fik")).toString());
        // When one BKP is accepted several times, its bill is the porad_cis of the last accepted
        // entry.
        billOfBkp.insert(bkp, e.value(QStringLiteral("porad_cis")).toString());
        // The violation is added exactly once, when the count reaches 2; further first sendings
        // add nothing.
        if (e.value(QStringLiteral("first")).toBool() && ++firsts[bkp] == 2)
            found.append({kFirstSendings, QStringLiteral("BKP %1 (bill %2) accepted as a first sending twice")
                                              .arg(bkp, billOfBkp.value(bkp))});
    }

    // Pointers into books.registrations stay valid for this call. regs.last() is taken as the
    // latest registration.
    QMap<QString, QList<const QVariantMap*>> registrationsOf; // bill → eet rows, by id
    QSet<QString> recordedBkps;
    for (const QVariantMap& e : books.registrations) {
        const QString bill = text(e, "uctenka_cislo");
        registrationsOf[bill].append(&e);
        const QString fik = text(e, "fik"), bkp = text(e, "bkp");
        recordedBkps.insert(bkp);
        // An empty FIK is an unsent registration and is not checked here. A FIK is a violation
        // only if the service never accepted it for that BKP.
        if (!fik.isEmpty() && !issued.value(bkp).contains(fik))
            found.append({kFiksIssued, QStringLiteral("eet id %1 of bill %2 has FIK %3 for BKP %4, which the "
                                                      "service never issued for that sale")
                                           .arg(text(e, "id"), bill, fik, bkp)});
        // At the final closing, any registration still without a FIK is a violation.
        if (final && fik.isEmpty())
            found.append(
                {kRegisteredAtEnd, QStringLiteral("eet id %1 of bill %2 unsent after the final closing: %3")
                                       .arg(text(e, "id"), bill, text(e, "chyba").left(200))});
    }
    // An accepted BKP that no eet row carries is allowed mid-day only while its bill still has an
    // unsent registration waiting to be resent. At the final closing it is always a violation.
    for (auto it = issued.cbegin(); it != issued.cend(); ++it) {
        if (recordedBkps.contains(it.key()))
            continue;
        // The answer never reached the books: the sale must wait unsent.
        bool unsent = false;
        for (const QVariantMap* e : registrationsOf.value(billOfBkp.value(it.key())))
            unsent = unsent || text(*e, "fik").isEmpty();
        if (final || !unsent)
            found.append({kAcceptedRecorded,
                          QStringLiteral("the service accepted BKP %1 of bill %2, which no eet row carries%3")
                              .arg(it.key(), billOfBkp.value(it.key()),
                                   unsent ? QString() : QStringLiteral(" and none of the bill is unsent"))});
    }
    if (!final)
        return found;

    QMap<QString, QSet<QString>> rowCodes; // bill → codes on its rows
    // Collects the distinct FIK/PKP/BKP triples of each bill's charge rows; a bill passes only
    // with exactly one triple, equal to its latest registration.
    for (const QVariantMap& r : books.charges)
        if (!text(r, "cislouctu").isEmpty())
            rowCodes[text(r, "cislouctu")].insert(codes(r));
    QMap<QString, QString> journalCodes;
    for (const QVariantMap& r : books.journal)
        if (isBillRow(r))
            journalCodes.insert(text(r, "cidok"), text(r, "eet") + u' ' + codes(r));
    for (auto it = rowCodes.cbegin(); it != rowCodes.cend(); ++it) {
        const QList<const QVariantMap*> regs = registrationsOf.value(it.key());
        if (regs.isEmpty()) {
            found.append({kRegisteredAtEnd, QStringLiteral("bill %1 has no registration").arg(it.key())});
            continue;
        }
        const QString latest = codes(*regs.last());
        if (it.value() != QSet<QString>{latest})
            found.append(
                {kRegisteredAtEnd, QStringLiteral("bill %1: rows carry %2, its latest registration %3")
                                       .arg(it.key(), QStringList(it.value().values()).join(u';'), latest)});
        // The bill number is passed through toLongLong to match cidok: "0042" becomes "42".
        const QString journal = journalCodes.value(QString::number(it.key().toLongLong()));
        // A bill with no journal row is not checked here. An existing row must hold eet "A"
        // followed by the latest codes.
        if (!journal.isEmpty() && journal != QStringLiteral("A ") + latest)
            found.append({kRegisteredAtEnd, QStringLiteral("bill %1: journal row carries %2, its latest "
                                                           "registration %3")
                                                .arg(it.key(), journal, latest)});
    }
    return found;
}

} // namespace clerkday
