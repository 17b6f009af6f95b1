/*
 * Runs a suite program to its end while the caller keeps painting, and maps a base name to the
 * platform's file name. run checks that the file is executable and hands the child the caller's
 * output channels. It then waits in a local event loop that either end signal stops.
 */
#include "platform/ExternalProgram.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

bool QtExternalProgram::run(const QString& program, const QString& arguments, bool hidden, QString* error) {
    if (!QFileInfo(program).isExecutable()) {
        *error = QStringLiteral("program ") + program + QStringLiteral(" nebyl nalezen");
        return false;
    }
    QProcess process;
    process.setProgram(program);
#if defined(Q_OS_WIN)
    // The suite's programs read their command line whole, as it was written.
    process.setNativeArguments(arguments);
    if (hidden)
        process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* a) {
            a->flags |= 0x08000000; // CREATE_NO_WINDOW
        });
#else
    // splitCommand honours quotes, so "a b" c gives two arguments.
    process.setArguments(QProcess::splitCommand(arguments));
    Q_UNUSED(hidden);
#endif
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    // errorOccurred also ends the wait, so a crash after the start does not leave the loop
    // running.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(-1)) {
        *error = process.errorString();
        return false;
    }
    // A process that already ended would never emit finished again, so the loop is skipped.
    if (process.state() != QProcess::NotRunning)
        loop.exec(); // paints the windows; the caller keeps them from taking input
    return true;
}

QString executableName(const QString& base) {
#if defined(Q_OS_WIN)
    return base + QStringLiteral(".exe");
#else
    return base;
#endif
}
