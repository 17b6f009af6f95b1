#pragma once
// The local EET service run for a test or the benchmark: its own process on
// loopback ports it picks itself, stopped with this object.
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

class LocalService {
public:
    LocalService() = default;
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;
    ~LocalService() { stop(); }

    // Starts the service and waits until it listens. False, with the reason
    // in error(), when it does not come up. With `logFile` the service
    // appends one JSON line per message to it (see log()).
    bool start(const QString& logFile = {}) {
        QStringList arguments{QStringLiteral(EETDLL_SERVICE_SCRIPT), QStringLiteral("--cert-dir"),
                              QStringLiteral(EETDLL_SERVICE_CERTS), QStringLiteral("--client-ca"),
                              QStringLiteral(EETDLL_EET_CA)};
        if (!logFile.isEmpty())
            arguments << QStringLiteral("--log") << logFile;
        logFile_ = logFile;
        process_.setProgram(QStringLiteral(EETDLL_PYTHON));
        process_.setArguments(arguments);
        process_.start();
        if (!process_.waitForStarted(10000)) {
            error_ = process_.errorString();
            return false;
        }
        const QDeadlineTimer deadline(20000);
        while (httpsUrl_.isEmpty() || httpUrl_.isEmpty()) {
            if (deadline.hasExpired() || process_.state() != QProcess::Running) {
                error_ = QStringLiteral("the service did not come up: ") +
                         QString::fromLocal8Bit(process_.readAllStandardError());
                return false;
            }
            process_.waitForReadyRead(100);
            readOutput();
        }
        return true;
    }

    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // "https://127.0.0.1:PORT" and "http://127.0.0.1:PORT".
    const QString& httpsUrl() const { return httpsUrl_; }
    const QString& httpUrl() const { return httpUrl_; }
    const QString& error() const { return error_; }

    // The lines the service wrote about the messages it handled, waiting up
    // to waitMs for more than `atLeast` of them.
    QStringList requests(int atLeast = 0, int waitMs = 0) {
        const QDeadlineTimer deadline(waitMs);
        readOutput();
        while (requests_.size() <= atLeast && !deadline.hasExpired()) {
            process_.waitForReadyRead(qMax(1, int(deadline.remainingTime())));
            readOutput();
        }
        return requests_;
    }

    // The entries of the service's log so far, waiting up to waitMs for more
    // than `atLeast` of them. A line that is no JSON object comes as an
    // empty object.
    QList<QJsonObject> log(int atLeast = 0, int waitMs = 0) const {
        const QDeadlineTimer deadline(waitMs);
        while (true) {
            QList<QJsonObject> entries;
            QFile f(logFile_);
            if (f.open(QIODevice::ReadOnly)) {
                // Only whole lines: the service may be writing the next one.
                const QList<QByteArray> lines = f.readAll().split('\n');
                for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                    entries << QJsonDocument::fromJson(lines[i]).object();
            }
            if (entries.size() > atLeast || deadline.hasExpired())
                return entries;
            QThread::msleep(20);
        }
    }

private:
    void readOutput() {
        // Takes in what the pipe holds already, without waiting.
        while (process_.waitForReadyRead(0)) {
        }
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith(QLatin1String("https://")))
                httpsUrl_ = line;
            else if (line.startsWith(QLatin1String("http://")))
                httpUrl_ = line;
            else if (line.startsWith(QLatin1String("request ")))
                requests_ << line;
        }
    }

    QProcess process_;
    QString httpsUrl_;
    QString httpUrl_;
    QString error_;
    QString logFile_;
    QStringList requests_;
};
