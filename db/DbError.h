#pragma once
// A failed database statement. Operations let it travel up to the window,
// which shows it in the standard error box; steps already done stay done.
#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
