#pragma once
// A loopback TCP port nobody listens on right now (the system's choice).
#include <QTcpServer>

inline quint16 freeLocalPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
