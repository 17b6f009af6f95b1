#pragma once
// The program's one connection to the database server. Every statement goes
// through here, so each is traced, and failures arrive as DbError. A server
// that went away (restarted, network dropped) is reconnected once, on the
// next statement, with the same settings and session.
#include "db/SqlTrace.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// Every row of a query as field → value, the field names in lower case.
QList<QVariantMap> rowMaps(QSqlQuery& query);

struct ConnectionSettings {
    QString host = QStringLiteral("localhost");
    QString user = QStringLiteral("root");
    QString password;
    int port = 3306;
    QString database = QStringLiteral("hotel");
    // A server that accepts but never answers must not freeze the window:
    // connecting gives up after a few seconds, a statement after a minute
    // (long enough for a lock wait or the decade's overview).
    int connectTimeoutSeconds = 5;
    int readTimeoutSeconds = 60;
};

// What a test makes of the next statement, to see how the program lives
// through a network or server failure at exactly that point.
struct Fault {
    enum Kind {
        None,
        // The connection breaks before the statement reaches the server.
        DropBefore,
        // The statement runs, then the connection breaks before its answer
        // arrives (a lost answer to COMMIT: committed, but nobody was told).
        LoseAnswer,
        // The server answers only after delayMs.
        Delay,
    };
    Kind kind = None;
    int delayMs = 0;
};
// Asked before every statement; the program itself never sets one.
using FaultHook = std::function<Fault(const QString& sql)>;

// Why connecting failed, as far as the server's answer tells.
enum class ConnectFailure { None, Unreachable, Login, NoDatabase, NoRights, Other };

class Connection {
public:
    // name: the Qt connection name; trace may be null (no trace).
    Connection(QString name, SqlTrace* trace);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects with compression on and prepares the session. On failure
    // returns false with the driver's reason in *error and its kind in
    // *failure.
    bool open(const ConnectionSettings& settings, QString* error, ConnectFailure* failure = nullptr);
    void close();
    bool isOpen() const;
    const QString& name() const { return name_; }
    const ConnectionSettings& settings() const { return settings_; }

    // Runs after every reconnection, once the session is prepared again
    // (the workstation takes its server lock again there).
    void setReconnectHook(std::function<void()> hook) { reconnectHook_ = std::move(hook); }
    // Tests only: failures injected around statements.
    void setFaultHook(FaultHook hook) { faultHook_ = std::move(hook); }
    // The server's id of this session (0 when not connected).
    qint64 sessionId();

    // Runs a statement that returns no rows.
    void exec(const QString& sql);
    // Runs a statement with values bound to its "?" markers.
    void exec(const QString& sql, const QVariantList& values);
    // Runs a statement with bound values and returns how many rows it changed.
    qint64 execCount(const QString& sql, const QVariantList& values = {});
    // Runs a query and returns it positioned before its first row. A
    // forward-only query streams its rows instead of holding them all.
    QSqlQuery select(const QString& sql, const QVariantList& values = {}, bool forwardOnly = false);

    // A text value as a double-quoted SQL string literal, safely escaped.
    QString quote(const QString& value) const;

    bool inTransaction() const { return inTransaction_; }

    // Clears the session modes the program's statements cannot live with
    // (ANSI_QUOTES, ONLY_FULL_GROUP_BY) and notes how literals are escaped.
    // Connecting and every reconnection do it; a statement that changed the
    // session's modes calls it again.
    void prepareSession();

private:
    friend class Transaction;
    QSqlQuery run(const QString& sql, const QVariantList& values, bool forwardOnly);
    QSqlQuery attempt(const QString& sql, const QVariantList& values, bool forwardOnly, QString* error,
                      int* code);
    bool reconnect();
    void trace(const QString& category, const QString& text);
    void setTransaction(bool on) { inTransaction_ = on; }

    QString name_;
    SqlTrace* trace_;
    ConnectionSettings settings_;
    std::function<void()> reconnectHook_;
    FaultHook faultHook_;
    bool backslashEscapes_ = true;
    bool inTransaction_ = false;
    bool opened_ = false; // open() succeeded once: there is something to reconnect to
    bool reconnecting_ = false;
};
