/*
 * Runs one round. It starts one child per workstation (only one in the final round), each child
 * being this same executable with worker arguments, then runs a local event loop until every child
 * has finished or failed to start. While the loop runs, a timer posts other modules' charges
 * through the writer. Outside a final round, faults also fire at seed-chosen times against the
 * sessions the children print on standard output. A round time-out kills stragglers. Afterwards
 * each child's event file feeds the report and the ledger.
 */
#include "tests/clerkday/Round.h"

#include "db/DbError.h"
#include "tests/clerkday/Day.h"
#include "tests/clerkday/Events.h"
#include "tests/clerkday/Invariants.h"
#include "tests/clerkday/Ledger.h"
#include "tests/clerkday/Random.h"
#include "tests/clerkday/ServerFaults.h"
#include "tests/clerkday/Worker.h"
#include "tests/clerkday/Writer.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <memory>
#include <vector>

namespace clerkday {

namespace {

// This is the per-child state. The vector holding it is sized once and never grows, so the lambdas
// that refer to an element, or to the vector by index, stay valid for the whole loop.
struct Running {
    std::unique_ptr<QProcess> process;
    WorkerSetup setup;
    QString stderrPath;
    qint64 session = 0;
    QByteArray pending;
    bool timedOut = false;
};

QProcessEnvironment workerEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NOCLEX_IVC_ANSWER"), QStringLiteral("vystavit"));
    env.insert(QStringLiteral("NOCLEX_IVC_DATABASE"), testdb::databaseName());
    return env;
}

// "session N" lines: the workstation's connection as the server numbers it.
void readSessions(Running& r) {
    r.pending += r.process->readAllStandardOutput();
    qsizetype end;
    // Only whole lines are consumed; an unfinished tail waits in pending for the next read. The
    // last "session N" line wins, so a reconnect replaces the number.
    while ((end = r.pending.indexOf('\n')) >= 0) {
        const QByteArray line = r.pending.left(end).trimmed();
        r.pending.remove(0, end + 1);
        if (line.startsWith("session "))
            r.session = line.mid(8).toLongLong();
    }
}

QString tail(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    QStringList last;
    // Keeps at most the last five lines of the child's stderr, joined on one line for the
    // violation text.
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - 5); i < lines.size(); ++i)
        last.append(QString::fromUtf8(lines[i]));
    return last.join(QStringLiteral(" | "));
}

// The faults from outside, at times the seed chooses.
void scheduleOutsideFaults(const RoundContext& c, Rng& rng, QEventLoop& loop, std::vector<Running>& workers) {
    if (!c.options.faults)
        return;
    // The weights 2, 3 and 1 give zero, one or two connection kills. Each kill has its workstation
    // and its delay (300 to 9000 ms) drawn now.
    for (int k = rng.weighted({2, 3, 1}); k > 0; --k) {
        const size_t w = size_t(rng.range(0, int(workers.size()) - 1));
        QTimer::singleShot(rng.range(300, 9000), &loop, [&c, &workers, w] {
            // A station that has not yet printed a session, or has already exited, is left alone.
            // The kill may still find the session gone, and kill() then returns false.
            if (workers[w].session == 0 || workers[w].process->state() == QProcess::NotRunning)
                return;
            try {
                c.faults.kill(workers[w].session);
            } catch (const DbError&) {
                // The server itself is away just now.
            }
        });
    }
    if (!c.faults.mayTouchServer())
        return;
    if (rng.chance(0.3)) {
        const int ms = rng.range(800, 4000);
        QTimer::singleShot(rng.range(500, 8000), &loop, [&c, ms] { c.faults.pause(ms); });
    }
    if (rng.chance(0.12))
        QTimer::singleShot(rng.range(500, 8000), &loop, [&c] { c.faults.restart(); });
}

} // namespace

RoundOutcome runRound(const RoundContext& c) {
    const DayOptions& o = c.options;
    // The two generators come from the same seed and round. posting feeds only the writer, so the
    // posted charges stay the same whatever rng draws for timing and faults.
    Rng rng(c.seed, 0x80D, quint64(c.round));
    Rng posting(c.seed, 0x3417E, quint64(c.round));
    QEventLoop loop;
    const int count = c.final ? 1 : o.workstations;
    std::vector<Running> workers(static_cast<size_t>(count));
    int remaining = count;
    const QProcessEnvironment env = workerEnvironment();
    for (int w = 0; w < count; ++w) {
        Running& r = workers[size_t(w)];
        r.setup.index = w;
        r.setup.seed = c.seed;
        r.setup.round = c.round;
        r.setup.operations = o.operations;
        r.setup.dir = QDir(c.seedDir).filePath(QStringLiteral("w%1").arg(w));
        r.setup.events = QDir(c.seedDir).filePath(QStringLiteral("w%1-r%2.events").arg(w).arg(c.round));
        r.setup.ivc = o.ivc;
        r.setup.start = c.start;
        r.setup.noAutoValueOnZero = c.noAutoValueOnZero;
        r.setup.faults = o.faults && !c.final;
        r.setup.eetUrl = c.eetUrl;
        r.setup.final = c.final;
        r.stderrPath = QDir(c.seedDir).filePath(QStringLiteral("w%1-r%2.stderr").arg(w).arg(c.round));
        QDir().mkpath(r.setup.dir);
        r.process = std::make_unique<QProcess>();
        r.process->setProgram(QCoreApplication::applicationFilePath());
        r.process->setArguments(workerArguments(r.setup));
        r.process->setProcessEnvironment(env);
        r.process->setWorkingDirectory(r.setup.dir);
        r.process->setStandardErrorFile(r.stderrPath);
        QObject::connect(r.process.get(), &QProcess::readyReadStandardOutput, &loop,
                         [&r] { readSessions(r); });
        // remaining counts the children not yet ended. Both finished and FailedToStart count one
        // down, and the last one quits the loop; other process errors do not count here.
        QObject::connect(r.process.get(), &QProcess::finished, &loop, [&remaining, &loop] {
            if (--remaining == 0)
                loop.quit();
        });
        QObject::connect(r.process.get(), &QProcess::errorOccurred, &loop,
                         [&remaining, &loop](QProcess::ProcessError e) {
                             if (e == QProcess::FailedToStart && --remaining == 0)
                                 loop.quit();
                         });
        r.process->start();
    }
    QTimer poster;
    int posted = 0;
    poster.setInterval(rng.range(150, 400));
    QObject::connect(&poster, &QTimer::timeout, &loop,
                     [&] { c.writer.step(posting, c.start.addSecs(++posted)); });
    if (!c.final) {
        poster.start();
        scheduleOutsideFaults(c, rng, loop, workers);
    }
    // The time-out only kills; the loop then ends through finished. timedOut marks those children
    // so their exit counts as abnormal.
    QTimer::singleShot(o.roundTimeoutSeconds * 1000, &loop, [&workers] {
        for (Running& r : workers)
            if (r.process->state() != QProcess::NotRunning) {
                r.timedOut = true;
                r.process->kill();
            }
    });
    loop.exec();
    poster.stop();

    RoundOutcome outcome;
    for (Running& r : workers) {
        const QString who = QStringLiteral("workstation %1 round %2").arg(r.setup.index).arg(c.round);
        const QList<QJsonObject> events = readEvents(r.setup.events);
        QStringList tables;
        bool closed = false;
        for (const QJsonObject& e : events) {
            const QString ev = e.value(QStringLiteral("ev")).toString();
            if (ev == QStringLiteral("op"))
                c.report.operation(e.value(QStringLiteral("kind")).toString(),
                                   resultFromName(e.value(QStringLiteral("result")).toString()),
                                   e.value(QStringLiteral("msg")).toString());
            else if (ev == QStringLiteral("fault"))
                c.report.fault(e.value(QStringLiteral("kind")).toString());
            else if (ev == QStringLiteral("tables"))
                tables = {e.value(QStringLiteral("pracTab")).toString(),
                          e.value(QStringLiteral("dofTab")).toString()};
            else if (ev == QStringLiteral("end"))
                closed = e.value(QStringLiteral("closed")).toBool();
        }
        c.ledger.replay(events);
        const int code = r.process->exitCode();
        // Exit code 3 is runWorker's answer when the station could not connect, and it counts as a
        // normal end. Any other non-zero code, a crash or a time-out makes the station abnormal.
        const bool normal =
            !r.timedOut && r.process->exitStatus() == QProcess::NormalExit && (code == 0 || code == 3);
        if (!normal)
            outcome.abnormal.append(
                {kWorkersEnd, QStringLiteral("%1 %2 (exit code %3); its last words: %4")
                                  .arg(who, r.timedOut ? QStringLiteral("did not finish in time")
                                                       : QStringLiteral("ended abnormally"))
                                  .arg(code)
                                  .arg(tail(r.stderrPath))});
        else if (closed)
            outcome.closed.append({who, tables});
    }
    return outcome;
}

} // namespace clerkday
