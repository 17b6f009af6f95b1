#pragma once
// System facts a test chooses.
#include "platform/SystemInfo.h"

class FakeSystemInfo : public SystemInfo {
public:
    std::optional<QString> computer = QStringLiteral("RECEPCE 1");
    std::optional<QString> user = QStringLiteral("recepcni");

    std::optional<QString> computerName() const override { return computer; }
    std::optional<QString> userName() const override { return user; }
};
