// The clerk's-day checker. Run without --worker it is the day's parent:
//
//   clerk_day --seed S [--seed S2 | --seeds S1,S2,...] [--minutes M] [--rounds R]
//             [--workstations N] [--ops N] [--run-dir D] [--no-faults]
//             [--server-dir DIR --server-script scripts/dbserver.sh --server-port P]
//
// It works on the test server named by NOCLEX_TEST_DB_* (a database of its
// own) and starts itself with --worker for every workstation of a round.
// The server options name a server of the day's own, which it may then
// pause and restart; never give them for a shared server. Exit code 0 when
// every invariant held, 1 when one was violated, 2 on a wrong command line.
#include "tests/clerkday/Day.h"
#include "tests/clerkday/Worker.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <memory>

namespace {

int usage(const QString& problem) {
    QTextStream(stderr) << problem
                        << "\nusage: clerk_day --seed S [--seeds S1,S2] [--minutes M] [--rounds R] "
                           "[--workstations N] [--ops N] [--run-dir D] [--no-faults] [--server-dir DIR "
                           "--server-script SCRIPT --server-port P]\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    bool worker = false;
    for (int i = 1; i < argc; ++i)
        worker = worker || QByteArray(argv[i]) == "--worker";
    // A workstation prints bills: it needs a (windowless) GUI application.
    std::unique_ptr<QCoreApplication> app;
    if (worker)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (worker)
        return clerkday::runWorker(clerkday::workerSetupFrom(args));

    clerkday::DayOptions o;
    o.ivc = QStringLiteral(IVC_PATH);
    o.runDir = QDir::current().filePath(QStringLiteral("clerk-day-run"));
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        const QString value = args.value(i + 1);
        bool ok = true;
        if (a == QStringLiteral("--no-faults")) {
            o.faults = false;
            continue;
        }
        if (i + 1 >= args.size())
            return usage(QStringLiteral("%1 needs a value").arg(a));
        ++i;
        if (a == QStringLiteral("--seed"))
            o.seeds.append(value.toULongLong(&ok));
        else if (a == QStringLiteral("--seeds"))
            for (const QString& s : value.split(u',', Qt::SkipEmptyParts))
                o.seeds.append(s.toULongLong(&ok));
        else if (a == QStringLiteral("--minutes"))
            o.minutes = value.toInt(&ok);
        else if (a == QStringLiteral("--rounds"))
            o.rounds = value.toInt(&ok);
        else if (a == QStringLiteral("--workstations"))
            o.workstations = value.toInt(&ok);
        else if (a == QStringLiteral("--ops"))
            o.operations = value.toInt(&ok);
        else if (a == QStringLiteral("--run-dir"))
            o.runDir = QDir::current().absoluteFilePath(value);
        else if (a == QStringLiteral("--server-dir"))
            o.serverDir = QDir::current().absoluteFilePath(value);
        else if (a == QStringLiteral("--server-script"))
            o.serverScript = QDir::current().absoluteFilePath(value);
        else if (a == QStringLiteral("--server-port"))
            o.serverPort = value.toInt(&ok);
        else
            return usage(QStringLiteral("unknown option %1").arg(a));
        if (!ok)
            return usage(QStringLiteral("%1 %2 is not a number").arg(a, value));
    }
    if (o.seeds.isEmpty())
        return usage(QStringLiteral("no seed given"));
    if (o.workstations < 2 || o.workstations > 3)
        return usage(QStringLiteral("two or three workstations"));
    if (o.minutes <= 0 && o.rounds <= 0)
        o.rounds = 4;
    if (!o.serverDir.isEmpty() && (o.serverScript.isEmpty() || o.serverPort <= 0))
        return usage(QStringLiteral("--server-dir needs --server-script and --server-port"));
    return clerkday::runDay(o);
}
