#pragma once
// The facts about the computer that the program asks the operating system for.
#include <QString>
#include <optional>

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // The computer's network name; nothing when it cannot be read.
    virtual std::optional<QString> computerName() const = 0;
    // The signed-in user's name; nothing when it cannot be read.
    virtual std::optional<QString> userName() const = 0;
};

class HostSystemInfo : public SystemInfo {
public:
    std::optional<QString> computerName() const override;
    std::optional<QString> userName() const override;
};
