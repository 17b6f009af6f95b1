#pragma once
// One copy of the program per signed-in user: the first copy holds a lock
// named after the program file and listens for later copies, which ask it to
// come to the front and then end.
#include <QLockFile>
#include <QObject>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // lockName: the program file's name in upper case; userName keeps the
    // lock per signed-in user on machines shared by several users.
    // lockFolder: where the lock file goes (the temporary folder when empty).
    SingleInstance(const QString& lockName, const QString& userName, const QString& lockFolder = {},
                   QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Result {
        Acquired,    // the only running copy; it now holds the lock
        AnotherCopy, // a copy runs: it was asked to come to the front
        LockFailed,  // the lock could not be made (no temporary folder, no rights)
    };
    Result acquire();
    // Where the lock lives, for the message when it cannot be made.
    QString lockPath() const;

Q_SIGNALS:
    void activationRequested();

private:
    void listen();
    void notifyRunningCopy();

    QString name_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
