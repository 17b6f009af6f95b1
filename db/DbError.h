#pragma once
// Failures that end an operation: a statement the server refused, a lost
// connection, or a value typed by the clerk that cannot be used. The error
// guard of the windows shows them; steps already done stay done.
#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    // serverText: what the server or the driver said; statement: the SQL
    // that failed (it goes to the trace, never into a message box).
    explicit DbError(const QString& serverText, QString statement = {}, bool connectionLost = false,
                     int code = 0)
        : std::runtime_error(serverText.toStdString()), message_(serverText),
          statement_(std::move(statement)), connectionLost_(connectionLost), code_(code) {}
    const QString& message() const { return message_; }
    const QString& statement() const { return statement_; }
    bool connectionLost() const { return connectionLost_; }
    // The server's error number (0 when the failure is ours).
    int code() const { return code_; }
    // The server gave up waiting for a lock, or broke a deadlock: the same
    // work may succeed when run again.
    bool lockConflict() const { return code_ == 1213 || code_ == 1205; }

private:
    QString message_;
    QString statement_;
    bool connectionLost_;
    int code_;
};

// A value that cannot go into a statement (a bill number with letters in it,
// say). Its text is a whole Czech sentence for the clerk; nothing was run.
class InputError : public std::runtime_error {
public:
    explicit InputError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};
