/*
 * Runs the clerk's day seed by seed. For each seed it resets the test hotel database, opens the
 * rooms' stays, starts a local EET service, then runs rounds until the round limit or the
 * deadline, checking the books after each. A final closing round follows, and its check also
 * demands that every sale be registered. One Ledger, Report and invoicedSeen set carry state
 * across all rounds of a seed. runDay adds up the violations over all seeds and turns them into
 * the exit code.
 */
#include "tests/clerkday/Day.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "eet/eetdll/tests/LocalService.h"
#include "tests/clerkday/FiscalChecks.h"
#include "tests/clerkday/Hotel.h"
#include "tests/clerkday/Invariants.h"
#include "tests/clerkday/Ledger.h"
#include "tests/clerkday/Round.h"
#include "tests/clerkday/ServerFaults.h"
#include "tests/clerkday/Writer.h"
#include "tests/support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSet>
#include <QTextStream>
#include <QThread>

namespace clerkday {

namespace {

// The books after a round; a server coming back from a restart is waited for.
Books readBooksPatiently(Connection& db) {
    // Up to 31 attempts one second apart, so about half a minute, before qFatal ends the whole
    // process. Only DbError is retried.
    for (int attempt = 0;; ++attempt) {
        try {
            return readBooks(db);
        } catch (const DbError& e) {
            if (attempt == 30)
                qFatal("the books cannot be read: %s", qPrintable(e.message()));
            QThread::msleep(1000);
        }
    }
}

// Charges with no cislouctu count as open; bills are distinct bill numbers. A bill lacks a fiscal
// record when no registration's uctenka_cislo equals its number as exact text. Invoices are
// counted by distinct poradovec.
QString summary(const Books& b) {
    QSet<QString> bills, invoices, registered;
    int open = 0;
    for (const QVariantMap& r : b.charges) {
        const QString n = r.value(QStringLiteral("cislouctu")).toString();
        n.isEmpty() ? void(++open) : void(bills.insert(n));
    }
    for (const QVariantMap& f : b.invoiceRows)
        invoices.insert(f.value(QStringLiteral("poradovec")).toString());
    for (const QVariantMap& e : b.registrations)
        registered.insert(e.value(QStringLiteral("uctenka_cislo")).toString());
    int unregistered = 0;
    for (const QString& n : bills)
        unregistered += registered.contains(n) ? 0 : 1;
    return QStringLiteral(
               "%1 charges (%2 open), %3 bills (%4 without a fiscal record), %5 journal rows, %6 invoices")
        .arg(b.charges.size())
        .arg(open)
        .arg(bills.size())
        .arg(unregistered)
        .arg(b.journal.size())
        .arg(invoices.size());
}

int runSeed(const DayOptions& o, quint64 seed, const QDeadlineTimer& deadline, QTextStream& out) {
    const QString seedDir = QDir(o.runDir).filePath(QStringLiteral("seed-%1").arg(seed));
    // Emptying and recreating the seed folder keeps event files and the service log of an earlier
    // run from being read.
    QDir(seedDir).removeRecursively();
    QDir().mkpath(seedDir);
    testdb::resetHotel();
    Connection db(QStringLiteral("clerkday"), nullptr);
    QString error;
    if (!db.open(testdb::settings(), &error))
        qFatal("cannot reach the day's database: %s", qPrintable(error));

    const QList<Room> rooms = clerkday::rooms(seed);
    const QDate day = dayOf(seed);
    // Odd seeds run with NO_AUTO_VALUE_ON_ZERO on and even seeds with it off: seed 7 on, seed 8
    // off.
    const bool noAutoValueOnZero = seed % 2 == 1;
    Report report;
    Ledger ledger;
    QMap<QString, QString> invoicedSeen;
    Writer writer(db, ledger, report, rooms);
    // The stays opened before the first round draw from their own Rng, apart from the rounds'
    // draws, at 05:30 on the seed's day.
    Rng opening(seed, 0x57A7);
    writer.openStays(opening, QDateTime(day, QTime(5, 30)));
    ServerFaults faults(db, report, o.serverDir, o.serverScript, o.serverPort);
    const QString heading =
        QStringLiteral("clerk's day: seed %1 (from %2), %3 workstations, %4 operations each per round, "
                       "NO_AUTO_VALUE_ON_ZERO %5, faults %6%7")
            .arg(seed)
            .arg(day.toString(QStringLiteral("dd.MM.yyyy")))
            .arg(o.workstations)
            .arg(o.operations)
            .arg(noAutoValueOnZero ? QStringLiteral("on") : QStringLiteral("off"),
                 o.faults ? QStringLiteral("on") : QStringLiteral("off"),
                 faults.mayTouchServer() ? QStringLiteral(", server paused and restarted") : QString());
    // The heading is printed now and passed again to report.print at the end.
    out << heading << '\n';
    out.flush();
    // The day's own EET service; what it accepted is its log.
    const QString serviceLog = QDir(seedDir).filePath(QStringLiteral("eet-service.jsonl"));
    LocalService service;
    // Without the local service the day cannot run, so qFatal ends the process.
    if (!service.start(serviceLog))
        qFatal("the local EET service does not start: %s", qPrintable(service.error()));
    // Reads the books, waiting out a server restart, then marks all ten invariants as checked even
    // when none fails. It runs every checker, adds the round's abnormal outcomes, and prints a
    // summary line plus each violation that report.violations returns as new. invoicedSeen
    // persists between rounds for checkInvoices.
    const auto check = [&](int round, const RoundOutcome& outcome, bool final) {
        const Books books = readBooksPatiently(db);
        QList<Violation> found;
        for (const QString& name : {kBillNumbers, kCharges, kJournal, kInvoices, kWorkTables, kWorkersEnd,
                                    kFirstSendings, kFiksIssued, kAcceptedRecorded, kRegisteredAtEnd})
            report.checked(name);
        found += checkBillNumbers(books);
        found += ledger.checkCharges(books.charges);
        found += checkJournal(books, rooms);
        found += checkInvoices(books, ledger, &invoicedSeen);
        found += checkWorkTables(books, outcome.closed);
        found += checkFiscal(books, readServiceLog(serviceLog), final);
        found += outcome.abnormal;
        const QList<Violation> fresh = report.violations(seed, round, found);
        out << QStringLiteral("seed %1 %2: %3; violations: %4 (%5 new)\n")
                   .arg(seed)
                   .arg(final ? QStringLiteral("final closing") : QStringLiteral("round %1").arg(round))
                   .arg(summary(books))
                   .arg(found.size())
                   .arg(fresh.size());
        for (const Violation& v : fresh)
            out << "  VIOLATION seed " << seed << " round " << round << " [" << v.invariant << "] " << v.row
                << '\n';
        out.flush();
    };

    int last = 0;
    // The first round always runs, even past the deadline; rounds 0 leaves the deadline as the
    // only limit.
    for (int round = 1; (o.rounds == 0 || round <= o.rounds) && (round == 1 || !deadline.hasExpired());
         ++round) {
        const RoundOutcome outcome =
            runRound({o, seed, round, roundStart(seed, round), noAutoValueOnZero, seedDir, db, writer, faults,
                      report, ledger, service.httpsUrl()});
        check(round, outcome, false);
        // Last keeps the number of the last round run, so the closing round is numbered one past
        // it.
        last = round;
    }
    // The day ends with a closing while the service is healthy: then every
    // sale must be registered.
    const RoundOutcome closing =
        runRound({o, seed, last + 1, roundStart(seed, last + 1), noAutoValueOnZero, seedDir, db, writer,
                  faults, report, ledger, service.httpsUrl(), true});
    // final=true makes checkFiscal require a FIK on every registration and matching codes on every
    // bill.
    check(last + 1, closing, true);
    report.print(out, heading);
    // The returned count belongs to this seed only; runDay adds them up.
    return report.violationCount();
}

} // namespace

int runDay(const DayOptions& o) {
    QTextStream out(stdout);
    // Zero minutes means no deadline at all.
    const QDeadlineTimer deadline = o.minutes > 0 ? QDeadlineTimer(qint64(o.minutes) * 60 * 1000)
                                                  : QDeadlineTimer(QDeadlineTimer::Forever);
    int violations = 0;
    QStringList failed;
    for (quint64 seed : o.seeds) {
        const int v = runSeed(o, seed, deadline, out);
        violations += v;
        if (v > 0)
            failed.append(QString::number(seed));
    }
    out << (violations == 0
                ? QStringLiteral("\nevery invariant held\n")
                : QStringLiteral("\n%1 violations; seeds %2\n").arg(violations).arg(failed.join(u',')));
    out.flush();
    // Exit code 0 only when no seed had a violation.
    return violations == 0 ? 0 : 1;
}

} // namespace clerkday
