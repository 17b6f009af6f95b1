#pragma once
// The facts about the computer that the program asks the operating system for.
#include <QString>
#include <optional>

struct MemoryStatus {
    quint64 totalKb = 0;
    int loadPercent = 0;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // The computer's network name; nothing when it cannot be read.
    virtual std::optional<QString> computerName() const = 0;
    // The signed-in user's name; nothing when it cannot be read.
    virtual std::optional<QString> userName() const = 0;
    virtual MemoryStatus memory() const = 0;
    // The operating system's family ("Windows NT" ...) and its version as
    // major.minor.
    virtual QString osPlatform() const = 0;
    virtual QString osVersion() const = 0;
    // The processor's 12-character vendor identification.
    virtual QString processorVendor() const = 0;
    // Registered owner and organisation of the installation; nothing where
    // the system keeps none.
    virtual std::optional<QString> registeredOwner() const = 0;
    virtual std::optional<QString> registeredOrganization() const = 0;
};

class HostSystemInfo : public SystemInfo {
public:
    std::optional<QString> computerName() const override;
    std::optional<QString> userName() const override;
    MemoryStatus memory() const override;
    QString osPlatform() const override;
    QString osVersion() const override;
    QString processorVendor() const override;
    std::optional<QString> registeredOwner() const override;
    std::optional<QString> registeredOrganization() const override;
};
