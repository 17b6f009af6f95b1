/*
 * Runs inside each child process. workerSetupFrom reads back the arguments that workerArguments
 * built, the directory is filled with the settings and files the program expects, and the station
 * connects. In a normal round a Clerk then takes the given number of steps, with the clock moving
 * 2 to 9 seconds between them, and closes. In the final round the station only sends again what is
 * unsent. The child prints its server session after connecting and after every step, so the parent
 * can kill it.
 */
#include "tests/clerkday/Worker.h"

#include "app/Startup.h"
#include "db/DbError.h"
#include "db/NamedLock.h"
#include "fiscal/Registration.h"
#include "settlement/Close.h"
#include "tests/clerkday/Clerk.h"
#include "tests/clerkday/Events.h"
#include "tests/clerkday/ServiceModes.h"
#include "tests/clerkday/WorkerFaults.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QThread>
#include <cstdio>

namespace clerkday {

Station::Station(const QString& dir)
    : ws(dir, QStringLiteral("trask"),
         Seams{prompter, modal, system, clock, nullptr, nullptr, &printer, &programs}) {}

QStringList workerArguments(const WorkerSetup& s) {
    return {QStringLiteral("--worker"), QString::number(s.index),
            QStringLiteral("--seed"),   QString::number(s.seed),
            QStringLiteral("--round"),  QString::number(s.round),
            QStringLiteral("--ops"),    QString::number(s.operations),
            QStringLiteral("--dir"),    s.dir,
            QStringLiteral("--events"), s.events,
            QStringLiteral("--ivc"),    s.ivc,
            QStringLiteral("--start"),  s.start.toString(Qt::ISODate),
            QStringLiteral("--naz"),    s.noAutoValueOnZero ? QStringLiteral("1") : QStringLiteral("0"),
            QStringLiteral("--faults"), s.faults ? QStringLiteral("1") : QStringLiteral("0"),
            QStringLiteral("--eet"),    s.eetUrl,
            QStringLiteral("--final"),  s.final ? QStringLiteral("1") : QStringLiteral("0")};
}

WorkerSetup workerSetupFrom(const QStringList& a) {
    auto value = [&](const char* name) { return a.value(a.indexOf(QLatin1String(name)) + 1); };
    WorkerSetup s;
    s.index = value("--worker").toInt();
    s.seed = value("--seed").toULongLong();
    s.round = value("--round").toInt();
    s.operations = value("--ops").toInt();
    s.dir = value("--dir");
    s.events = value("--events");
    s.ivc = value("--ivc");
    s.start = QDateTime::fromString(value("--start"), Qt::ISODate);
    s.noAutoValueOnZero = value("--naz") == QStringLiteral("1");
    s.faults = value("--faults") == QStringLiteral("1");
    s.eetUrl = value("--eet");
    s.final = value("--final") == QStringLiteral("1");
    return s;
}

namespace {

// The program's directory as the program finds it: its settings (the
// server, the receipt printer), the invoice series and the invoicing
// program beside it.
void prepareProgramDirectory(const WorkerSetup& s) {
    QDir().mkpath(s.dir);
    const ConnectionSettings db = testdb::settings();
    writeWindowsFile(QDir(s.dir).filePath(QStringLiteral("trask.INI")),
                     QStringLiteral("[MySQL]\nIP=%1\nUser=%2\nPassword=%3\nPort=%4\n[TForm1]\nTiskarna=1\n")
                         .arg(db.host, db.user, db.password)
                         .arg(db.port));
    writeWindowsFile(QDir(s.dir).filePath(QStringLiteral("0.rad")),
                     QStringLiteral("Faktury\n2026\n\nFV\n14\n"));
    const QString ivc = QDir(s.dir).filePath(QStringLiteral("ivc"));
    // The link to the invoicing program is made once; an existing one is kept.
    if (!QFileInfo::exists(ivc) && !QFile::link(s.ivc, ivc))
        qFatal("cannot place the invoicing program in %s", qPrintable(s.dir));
    placeFiscalLibrary(s.dir);
    // A newly prepared directory starts with the normal service mode.
    writeServiceSettings(s.dir, s.eetUrl, s.index, ServiceMode());
}

// The day's last closing at this workstation: what is unsent is sent again
// while the service answers, then the module closes.
int closeTheDay(Station& st, EventLog& log) {
    Result r = Result::Ok;
    QString message;
    // There are at most three passes, half a second apart, and they stop early once nothing is
    // left. The last pass's result is logged once, as Ok only if it left nothing. The module is
    // closed whatever the result, and the child exits with 0.
    for (int pass = 0; pass < 3; ++pass) {
        try {
            const fiscal::Resending sent = fiscal::eet_odeslat_vse(st.ws, fiscal::directSender(st.ws));
            message = QStringLiteral("%1 registered, %2 left %3")
                          .arg(sent.registered)
                          .arg(sent.left)
                          .arg(sent.stoppedBecause + sent.notices.join(u' '));
            r = sent.left == 0 ? Result::Ok : Result::Failed;
            if (sent.left == 0)
                break;
        } catch (const DbError& e) {
            r = Result::Failed;
            message = e.message();
        }
        QThread::msleep(500);
    }
    log.op(QStringLiteral("final sending again"), r, message);
    settlement::dropWorkTable(st.ws);
    settlement::disconnect(st.ws);
    return 0;
}

// The server mode under test is the session's own, set again whenever the
// connection comes back.
void setSessionMode(Workstation& ws, bool noAutoValueOnZero) {
    if (!noAutoValueOnZero)
        return;
    // The flag is appended to the session's existing sql_mode, so the other modes stay on.
    ws.mshotel.exec(
        QStringLiteral("set session sql_mode = concat(@@session.sql_mode, ',NO_AUTO_VALUE_ON_ZERO')"));
    ws.mshotel.prepareSession();
}

bool connectStation(Station& st, const WorkerSetup& s, EventLog& log) {
    Workstation& ws = st.ws;
    ws.settings.database = testdb::databaseName();
    startup::assignWorkTableName(ws, st.clock.now().time());
    // The server may be restarting just now: the clerk tries again.
    for (int attempt = 0;; ++attempt) {
        const startup::ConnectOutcome outcome = startup::connect(ws, testdb::settings());
        if (outcome.result == startup::ConnectResult::Connected)
            break;
        if (attempt == 20) {
            log.op(QStringLiteral("connect"), Result::Failed, outcome.reason);
            return false;
        }
        QThread::msleep(500);
    }
    try {
        setSessionMode(ws, s.noAutoValueOnZero);
    } catch (const DbError& e) {
        log.op(QStringLiteral("connect"), Result::Failed, e.message());
        return false;
    }
    const bool mode = s.noAutoValueOnZero;
    // After a reconnect, the new session tries to take the work table's named lock again and sets
    // the mode again. The hook holds a copy of the flag.
    ws.mshotel.setReconnectHook([&ws, mode] {
        namedlock::tryTake(ws.mshotel, startup::workTableLockName(ws.settings.database, ws.bill.pracTab));
        setSessionMode(ws, mode);
    });
    log.op(QStringLiteral("connect"), Result::Ok);
    // The tables event carries the working and scratch table names, which the parent lists for a
    // station that closed.
    log.write({{QStringLiteral("ev"), QStringLiteral("tables")},
               {QStringLiteral("pracTab"), ws.bill.pracTab},
               {QStringLiteral("dofTab"), ws.bill.dofTab}});
    return true;
}

// The parent kills connections from outside: it reads our session id here.
void tellSession(Workstation& ws, qint64* last) {
    qint64 id = 0;
    try {
        id = ws.mshotel.sessionId();
    } catch (const DbError&) {
    }
    // Only a new, non-zero id is printed; a failed query leaves id at 0 and prints nothing. The
    // flush pushes the line out so the parent reads it before the next step.
    if (id != 0 && id != *last) {
        *last = id;
        std::printf("session %lld\n", static_cast<long long>(id));
        std::fflush(stdout);
    }
}

} // namespace

int runWorker(const WorkerSetup& s) {
    prepareProgramDirectory(s);
    QDir::setCurrent(s.dir);
    EventLog log(s.events, s.index, s.round);
    Station st(s.dir);
    st.system.computer = QStringLiteral("KASA %1").arg(s.index + 1);
    // Stations start their clocks 13 seconds apart, so station 2, for example, starts at start
    // plus 26 s.
    st.clock.current = s.start.addSecs(s.index * 13);
    if (!connectStation(st, s, log))
        return 3;
    // The library is loaded from the station's directory, where placeFiscalLibrary put it. A
    // failure ends the run.
    if (!st.ws.eetLib.load(s.dir))
        qFatal("the fiscal library does not load: %s", qPrintable(st.ws.eetLib.loadError()));
    if (s.final)
        return closeTheDay(st, log);
    WorkerFaults faults(st.ws.mshotel, log, s.faults);
    Clerk clerk(st, s, log, faults);
    qint64 session = 0;
    tellSession(st.ws, &session);
    // The pace generator is seeded per station and round, so one seed gives each station the same
    // gaps again.
    Rng pace(s.seed, 0x9ACE, s.index * 1000 + s.round);
    for (int i = 0; i < s.operations; ++i) {
        clerk.step();
        st.clock.advance(pace.range(2, 9) * 1000);
        tellSession(st.ws, &session);
    }
    clerk.close();
    return 0;
}

} // namespace clerkday
