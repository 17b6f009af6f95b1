#include "platform/SystemInfo.h"

#include <QSysInfo>
#include <QtGlobal>

std::optional<QString> HostSystemInfo::computerName() const {
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> HostSystemInfo::userName() const {
    QString name = qEnvironmentVariable("USERNAME"); // Windows
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
