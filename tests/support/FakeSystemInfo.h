/*
 * Answers every SystemInfo query from a public field that a test may overwrite. The defaults give
 * a named computer and user, and fixed platform, version, processor, owner and organization texts.
 */
#pragma once
// System facts a test chooses.
#include "platform/SystemInfo.h"

class FakeSystemInfo : public SystemInfo {
public:
    // Setting an optional field to std::nullopt makes its query answer with no value.
    std::optional<QString> computer = QStringLiteral("RECEPCE 1");
    std::optional<QString> user = QStringLiteral("recepcni");

    MemoryStatus memoryStatus{8388608, 37};
    QString platform = QStringLiteral("Windows NT");
    QString version = QStringLiteral("6.2");
    QString vendor = QStringLiteral("GenuineIntel");
    std::optional<QString> owner = QStringLiteral("Recepce");
    std::optional<QString> organization = QStringLiteral("Hotel Na Vyhlídce s.r.o.");

    std::optional<QString> computerName() const override { return computer; }
    std::optional<QString> userName() const override { return user; }
    MemoryStatus memory() const override { return memoryStatus; }
    QString osPlatform() const override { return platform; }
    QString osVersion() const override { return version; }
    QString processorVendor() const override { return vendor; }
    std::optional<QString> registeredOwner() const override { return owner; }
    std::optional<QString> registeredOrganization() const override { return organization; }
};
