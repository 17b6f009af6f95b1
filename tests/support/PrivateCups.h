#pragma once
// A private CUPS scheduler with raw receipt queues, for one test program:
// scripts/cupsd.sh in a temporary folder of its own, on free loopback ports,
// with the receipt listener behind every queue. While it lives, CUPS_SERVER
// points the process's CUPS clients (CupsRawPrinter among them) at it; the
// destructor stops both and puts CUPS_SERVER back as it was.
//
//     PrivateCups cups({"Recepce", "Bar"});
//     QVERIFY2(cups.isRunning(), qPrintable(cups.error()));
//     ... print on a CupsRawPrinter ...
//     const std::optional<QByteArray> job = cups.waitForJob("Bar", 1);
//
// Queue k (in the order given) prints to the listener's port k, which saves
// its jobs in outputDir(queue): job-N.bin (N from 1), last.bin and last.txt
// ("row NNNN: text" per DPL text record of the last label, top line first,
// UTF-8). CUPS itself lists the queues by name (see CupsRawPrinter).
//
// The test target defines NOCLEX_SOURCE_DIR (the repository's root).
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <optional>

class PrivateCups {
public:
    explicit PrivateCups(const QStringList& queues = {QStringLiteral("Uctenky")}) : queues_(queues) {
        hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
        previousServer_ = qgetenv("CUPS_SERVER");
        if (!dir_.isValid()) {
            error_ = QStringLiteral("No temporary folder: %1").arg(dir_.errorString());
            return;
        }
        // Free ports can be taken between the probe and the start: try again
        // on other ones.
        for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
            const int base = freePortRange(int(queues_.size()) + 1);
            if (base == 0)
                continue;
            QStringList args{QStringLiteral("start"), dir_.path(), QString::number(base),
                             QString::number(base + 1)};
            args += queues_;
            QString output;
            if (!runScript(args, &output)) {
                error_ = output;
                runScript({QStringLiteral("stop"), dir_.path()}, nullptr);
                continue;
            }
            for (const QString& line : output.split(QLatin1Char('\n'))) {
                if (line.startsWith(QLatin1String("CUPS_SERVER=")))
                    server_ = line.mid(12).trimmed();
            }
            if (server_.isEmpty()) {
                error_ = QStringLiteral("cupsd.sh named no server: %1").arg(output);
                runScript({QStringLiteral("stop"), dir_.path()}, nullptr);
                continue;
            }
            running_ = true;
        }
        if (!running_)
            return;
        qputenv("CUPS_SERVER", server_.toLocal8Bit());
        if (!waitForQueues()) {
            error_ = QStringLiteral("lpstat does not list the queues %1").arg(queues_.join(QLatin1Char(' ')));
            running_ = false;
        }
    }

    ~PrivateCups() {
        runScript({QStringLiteral("stop"), dir_.path()}, nullptr);
        if (hadServer_)
            qputenv("CUPS_SERVER", previousServer_);
        else
            qunsetenv("CUPS_SERVER");
    }

    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Whether the scheduler, the queues and the listener are up; if not,
    // error() says why.
    bool isRunning() const { return running_; }
    QString error() const { return error_; }
    // The scheduler's socket file, the value of CUPS_SERVER.
    QString server() const { return server_; }
    QStringList queues() const { return queues_; }
    // The folder of the scheduler's logs and configuration.
    QString folder() const { return dir_.path(); }
    // Where the listener saves the jobs of this queue.
    QString outputDir(const QString& queue) const { return dir_.filePath(QStringLiteral("out/") + queue); }

    // How many jobs of this queue have arrived at the listener.
    int jobCount(const QString& queue) const {
        return int(QDir(outputDir(queue)).entryList({QStringLiteral("job-*.bin")}, QDir::Files).size());
    }

    // The bytes of job n (from 1) of this queue, once the listener has it
    // whole; nothing when it has not arrived within the time.
    std::optional<QByteArray> waitForJob(const QString& queue, int n, int timeoutMs = 10000) const {
        QFile file(QDir(outputDir(queue)).filePath(QStringLiteral("job-%1.bin").arg(n)));
        QElapsedTimer clock;
        clock.start();
        while (!file.exists()) {
            if (clock.elapsed() > timeoutMs)
                return std::nullopt;
            QThread::msleep(20);
        }
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    // The listener's rendering of the last label of this queue (last.txt).
    QString lastText(const QString& queue) const {
        QFile file(QDir(outputDir(queue)).filePath(QStringLiteral("last.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Runs a CUPS command (lpadmin, lpstat, cupsreject ...) against this
    // scheduler: "program -h server args". True when it exits with 0; its
    // output (standard output and error) in *output.
    bool command(const QString& program, const QStringList& args, QString* output = nullptr) const {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(findCupsProgram(program), QStringList{QStringLiteral("-h"), server_} + args);
        const bool ok =
            p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (output)
            *output = QString::fromLocal8Bit(p.readAll());
        return ok;
    }

private:
    static QString script() { return QStringLiteral(NOCLEX_SOURCE_DIR "/scripts/cupsd.sh"); }

    // lpadmin and the like live in sbin, which an ordinary user's PATH may
    // leave out.
    static QString findCupsProgram(const QString& program) {
        for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
            const QString path = QString::fromLatin1(dir) + QLatin1Char('/') + program;
            if (QFile::exists(path))
                return path;
        }
        return program;
    }

    static bool runScript(const QStringList& args, QString* output) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), QStringList{script()} + args);
        const bool ok =
            p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (output)
            *output = QString::fromLocal8Bit(p.readAll());
        return ok;
    }

    // The first of `count` consecutive loopback ports that are free now,
    // below the range the system hands out for outgoing connections; 0 when
    // none was found.
    static int freePortRange(int count) {
        for (int tries = 0; tries < 50; ++tries) {
            const int base = int(QRandomGenerator::global()->bounded(20000, 32000));
            bool free = true;
            for (int i = 0; i < count && free; ++i) {
                QTcpServer probe;
                free = probe.listen(QHostAddress::LocalHost, quint16(base + i));
            }
            if (free)
                return base;
        }
        return 0;
    }

    bool waitForQueues() const {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            QString accepting;
            if (command(QStringLiteral("lpstat"), {QStringLiteral("-a")}, &accepting)) {
                const QStringList lines = accepting.split(QLatin1Char('\n'));
                bool all = true;
                for (const QString& q : queues_) {
                    const QString listed = q + QStringLiteral(" accepting requests");
                    all = all && std::any_of(lines.begin(), lines.end(),
                                             [&](const QString& line) { return line.startsWith(listed); });
                }
                if (all)
                    return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    QStringList queues_;
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/noclex-cups-XXXXXX")};
    QString server_;
    QString error_;
    bool running_ = false;
    bool hadServer_ = false;
    QByteArray previousServer_;
};
