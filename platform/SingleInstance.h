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
    SingleInstance(const QString& lockName, const QString& userName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only running copy (and it now holds the lock).
    // Otherwise tells the running copy to come to the front and returns false.
    bool acquire();

Q_SIGNALS:
    void activationRequested();

private:
    void listen();
    void notifyRunningCopy();

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
