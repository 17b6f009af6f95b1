/*
 * Keeps one copy running per lock name and user. The first copy holds a lock file and listens on a
 * local socket of the same name. A later copy fails the lock, connects and sends the activation
 * line, and the first copy then emits activationRequested. acquire decides which role a copy
 * takes.
 */
#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

namespace {
const QByteArray kActivate = "activate\n";
}

SingleInstance::SingleInstance(const QString& lockName, const QString& userName, const QString& lockFolder,
                               QObject* parent)
    : QObject(parent), folder_(lockFolder.isEmpty() ? QDir::tempPath() : lockFolder) {
    QString user = userName;
    // Characters other than letters, digits, underscore, dot and hyphen become underscores, so "a
    // b/c" gives "a_b_c" in both the lock file name and the socket name.
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    name_ = lockName + u'-' + user;
    lock_ = std::make_unique<QLockFile>(lockPath());
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Result SingleInstance::acquire() {
    // A zero timeout returns at once; only LockFailedError means another holder, and any other
    // failure, such as an unwritable folder, gives LockFailed.
    if (lock_->tryLock(0)) {
        listen();
        return Result::Acquired;
    }
    if (lock_->error() != QLockFile::LockFailedError)
        return Result::LockFailed;
    notifyRunningCopy();
    return Result::AnotherCopy;
}

QString SingleInstance::lockPath() const {
    return QDir(folder_).filePath(name_ + QStringLiteral(".lock"));
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name_); // a socket left by a copy that crashed
    server_->listen(name_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Any chunk that contains the activation line raises the signal; the socket is
                // then closed, and it deletes itself once disconnected.
                if (socket->readAll().contains(kActivate))
                    Q_EMIT activationRequested();
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void SingleInstance::notifyRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(name_);
    // When no listener answers within two seconds nothing is sent, and acquire still reports
    // AnotherCopy.
    if (!socket.waitForConnected(2000))
        return;
    socket.write(kActivate);
    socket.waitForBytesWritten(2000);
    socket.waitForDisconnected(500);
}
