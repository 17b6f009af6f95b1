#pragma once
// What the database server tells about itself, for the about page. Read
// afresh on every call.
#include <QList>
#include <QString>

class Connection;

struct ServerInfo {
    struct Process {
        QString user;
        QString host;
    };
    struct Table {
        QString name;
        QString rows;
        QString comment;
    };
    QString version;
    QString dataDir;
    QString threadsConnected;
    QList<Process> processes;
    QList<Table> tables;
};

ServerInfo readServerInfo(Connection& db);
