/*
 * Deals faults against the server: through the parent's own connection and, when a server
 * directory is given, through the server's process and its control script. Each fault that takes
 * place is counted in the report. A kill that finds no session returns false; other database
 * errors reach the caller.
 */
#include "tests/clerkday/ServerFaults.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "tests/clerkday/Report.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

namespace clerkday {

ServerFaults::ServerFaults(Connection& db, Report& report, QString serverDir, QString script, int port)
    : db_(db), report_(report), serverDir_(std::move(serverDir)), script_(std::move(script)), port_(port) {}

bool ServerFaults::kill(qint64 session) {
    try {
        db_.exec(QStringLiteral("kill connection ?"), {session});
    } catch (const DbError& e) {
        if (e.code() == 1094) // unknown thread: it reconnected or ended meanwhile
            return false;
        throw;
    }
    report_.fault(QStringLiteral("connection killed from outside"));
    return true;
}

qint64 ServerFaults::serverPid() const {
    QFile f(QDir(serverDir_).filePath(QStringLiteral("mariadb.pid")));
    // The process id comes from the server's pid file; a missing file gives 0, which pause()
    // skips.
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

void ServerFaults::pause(int ms) {
#ifdef Q_OS_UNIX
    const qint64 pid = serverPid();
    if (!mayTouchServer() || pid <= 0)
        return;
    ::kill(pid_t(pid), SIGSTOP);
    // The calling thread sleeps through the whole pause, so the parent's event loop stands still
    // as well.
    QThread::msleep(ms);
    ::kill(pid_t(pid), SIGCONT);
    report_.fault(QStringLiteral("server paused (SIGSTOP/SIGCONT)"));
#else
    Q_UNUSED(ms);
#endif
}

void ServerFaults::restart() {
    if (!mayTouchServer())
        return;
    // The parent's connection is closed before the stop. A script that fails or runs past two
    // minutes ends the whole run.
    db_.close();
    auto script = [&](const QStringList& arguments) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(script_, arguments);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    if (!script({QStringLiteral("stop"), serverDir_}) ||
        !script({QStringLiteral("start"), serverDir_, QString::number(port_)}))
        qFatal("the day's server did not restart (see %s/error.log)", qPrintable(serverDir_));
    report_.fault(QStringLiteral("server restarted"));
}

} // namespace clerkday
