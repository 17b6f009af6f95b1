// One running copy per user, with real processes of the program.
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance : public QObject {
    Q_OBJECT
    QTemporaryDir lockFolder_;
    QString lockName() const { return QFileInfo(QStringLiteral(TRASK_PATH)).fileName().toUpper(); }
    QString user() const { return HostSystemInfo().userName().value_or(QStringLiteral("(Unknown)")); }

    // A copy of the program in a directory of its own, with its settings.
    QString installProgram(const QTemporaryDir& dir) {
        const QString exe = dir.filePath(QFileInfo(QStringLiteral(TRASK_PATH)).fileName());
        QFile::copy(QStringLiteral(TRASK_PATH), exe);
        const ConnectionSettings s = testdb::settings();
        writeWindowsFile(dir.filePath(QStringLiteral("trask.INI")),
                         QStringLiteral("[MySQL]\nIP=%1\nUser=%2\nPassword=%3\nPort=%4\n")
                             .arg(s.host, s.user, s.password)
                             .arg(s.port));
        return exe;
    }

private Q_SLOTS:
    void initTestCase() {
        testdb::ensureProgramDatabase();
        // The lock and the socket live in the temporary folder: a folder of
        // this test's own keeps a copy of the program running elsewhere on
        // this account out of the test, and the test out of it.
        QVERIFY(lockFolder_.isValid());
        qputenv("TMPDIR", lockFolder_.path().toLocal8Bit());
    }
    // Without a place for the lock the copy says so and starts anyway.
    void lockThatCannotBeMade() {
        QTemporaryDir dir;
        const QString notAFolder = dir.filePath(QStringLiteral("file"));
        writeWindowsFile(notAFolder, QStringLiteral("x"));
        SingleInstance single(lockName(), user(), notAFolder + QStringLiteral("/tmp"));
        QCOMPARE(single.acquire(), SingleInstance::Result::LockFailed);
        QVERIFY(single.lockPath().startsWith(notAFolder));
    }

    // The lock is per account as the system knows it, not as the
    // environment claims.
    void userComesFromTheSystem() {
        const QByteArray before = qgetenv("USER");
        qputenv("USER", "somebody-else");
        const std::optional<QString> name = HostSystemInfo().userName();
        qputenv("USER", before);
        QVERIFY(name.has_value());
        QVERIFY(*name != QStringLiteral("somebody-else"));
    }

    void secondCopyAsksTheFirstAndEnds() {
        SingleInstance first(lockName(), user());
        QCOMPARE(first.acquire(), SingleInstance::Result::Acquired);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);

        QTemporaryDir work;
        QProcess second;
        second.setWorkingDirectory(work.path());
        second.start(QStringLiteral(TRASK_PATH), {QStringLiteral("H")});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(asked.count() == 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("monitor.sql")))); // never touched the database
    }

    void twoRealCopies() {
        testdb::resetHotel();
        QTemporaryDir programDir, firstWork, secondWork;
        const QString exe = installProgram(programDir);

        QProcess first;
        first.setWorkingDirectory(firstWork.path());
        first.start(exe, {QStringLiteral("H")});
        QVERIFY(first.waitForStarted());
        // Running: connected and showing its overviews.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(firstWork.filePath(QStringLiteral("monitor.sql"))), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QFile f(firstWork.filePath(QStringLiteral("monitor.sql")));
                return f.open(QIODevice::ReadOnly) && f.readAll().contains("as korun");
            }(),
            15000);

        QProcess second;
        second.setWorkingDirectory(secondWork.path());
        second.start(exe, {QStringLiteral("H")});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!QFile::exists(secondWork.filePath(QStringLiteral("monitor.sql"))));
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        if (!first.waitForFinished(5000)) {
            first.kill();
            first.waitForFinished();
        }
        // With the first copy gone the program starts again.
        SingleInstance again(lockName(), user());
        QCOMPARE(again.acquire(), SingleInstance::Result::Acquired);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
