/*
 * Answers SystemInfo's questions from the running machine, and each method picks its source at
 * compile time: Windows API calls and the registry on Windows, and the password database,
 * /proc/meminfo and the cpuid instruction elsewhere. The methods share no state and read afresh on
 * every call, so they may be called in any order. Facts that may be absent come back as an empty
 * optional. Memory, platform, version and vendor always return a value, falling back to zeros or
 * another text when their source fails.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QOperatingSystemVersion>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <intrin.h>
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif
#endif

std::optional<QString> HostSystemInfo::computerName() const {
    // An empty host name is reported as missing rather than as an empty text.
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> HostSystemInfo::userName() const {
    // The account the program runs under, as the system knows it; the
    // environment only when the system does not say.
    QString name;
#if defined(Q_OS_WIN)
    wchar_t buffer[257];
    DWORD size = 257;
    // GetUserNameW takes the buffer's capacity in size. On success it writes back the characters
    // stored including the terminating null, so size - 1 is the name's length: a five-letter name
    // gives size 6.
    if (GetUserNameW(buffer, &size) && size > 0)
        name = QString::fromWCharArray(buffer, int(size) - 1);
#else
    // getpwuid is asked about the effective user, so a program running with another effective
    // identity reports that account. A null result falls through to the environment.
    if (const passwd* account = getpwuid(geteuid()))
        name = QString::fromLocal8Bit(account->pw_name);
#endif
    // USERNAME is tried before USER, so where both are set USERNAME wins.
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME"); // Windows
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    // The name is read into a buffer of 63 characters; a longer one is not read.
    if (name.isEmpty() || name.size() > 62)
        return std::nullopt;
    return name;
}

MemoryStatus HostSystemInfo::memory() const {
    MemoryStatus status;
#if defined(Q_OS_WIN)
    MEMORYSTATUSEX m;
    // dwLength must be set before the call. If GlobalMemoryStatusEx fails, status keeps its zeros.
    m.dwLength = sizeof(m);
    if (GlobalMemoryStatusEx(&m)) {
        status.totalKb = m.ullTotalPhys / 1024;
        status.loadPercent = int(m.dwMemoryLoad);
    }
#else
    QFile f(QStringLiteral("/proc/meminfo"));
    if (f.open(QIODevice::ReadOnly)) {
        quint64 available = 0;
        // Matches lines such as "MemTotal: 16384000 kB": group 1 is the key and group 2 the
        // kilobytes. Lines of any other shape are skipped.
        const QRegularExpression line(QStringLiteral("^(\\w+):\\s+(\\d+) kB"));
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const auto m = line.match(QString::fromLatin1(raw));
            if (!m.hasMatch())
                continue;
            if (m.captured(1) == QStringLiteral("MemTotal"))
                status.totalKb = m.captured(2).toULongLong();
            else if (m.captured(1) == QStringLiteral("MemAvailable"))
                available = m.captured(2).toULongLong();
        }
        // Load is the share that is not available: total 16000000 and available 4000000 give
        // 12000000 * 100 / 16000000 = 75. Without a MemAvailable line, available stays 0 and the
        // load reads 100. Without MemTotal, the load stays 0.
        if (status.totalKb > 0)
            status.loadPercent = int((status.totalKb - available) * 100 / status.totalKb);
    }
#endif
    return status;
}

QString HostSystemInfo::osPlatform() const {
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows NT");
#else
    return QSysInfo::kernelType();
#endif
}

QString HostSystemInfo::osVersion() const {
#if defined(Q_OS_WIN)
    const auto v = QOperatingSystemVersion::current();
    return QStringLiteral("%1.%2").arg(v.majorVersion()).arg(v.minorVersion());
#else
    // Keeps the first two dot-separated parts and cuts any dash suffix from the second:
    // "5.15.0-91-generic" gives "5.15" and "6.1-rc3" gives "6.1". A version with no dot is
    // returned whole.
    const QStringList parts = QSysInfo::kernelVersion().split(u'.');
    return parts.size() >= 2 ? parts[0] + u'.' + parts[1].section(u'-', 0, 0) : QSysInfo::kernelVersion();
#endif
}

QString HostSystemInfo::processorVendor() const {
    // Zeroed so that a failed __get_cpuid leaves a zero first byte, which makes the result an
    // empty text.
    unsigned int regs[4] = {0, 0, 0, 0};
#if defined(Q_OS_WIN)
    int r[4];
    // Leaf 0 of cpuid; r and regs hold EAX, EBX, ECX and EDX in that order.
    __cpuid(r, 0);
    for (int i = 0; i < 4; ++i)
        regs[i] = unsigned(r[i]);
#elif defined(__x86_64__) || defined(__i386__)
    __get_cpuid(0, &regs[0], &regs[1], &regs[2], &regs[3]);
#else
    // Processors without cpuid report their architecture name instead of a vendor.
    return QSysInfo::currentCpuArchitecture();
#endif
    // The vendor text is in EBX, EDX, ECX.
    char vendor[13];
    // Each register carries four characters, lowest byte first, hence the shift by 8 * i.
    for (int i = 0; i < 4; ++i) {
        vendor[i] = char(regs[1] >> (8 * i));
        vendor[4 + i] = char(regs[3] >> (8 * i));
        vendor[8 + i] = char(regs[2] >> (8 * i));
    }
    vendor[12] = '\0';
    return QString::fromLatin1(vendor);
}

namespace {

std::optional<QString> windowsRegistration(const char* key) {
#if defined(Q_OS_WIN)
    QSettings reg(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
                  QSettings::NativeFormat);
    // A key with no values counts as missing. A value absent from a readable key gives an empty
    // text, not nothing.
    if (reg.childKeys().isEmpty())
        return std::nullopt;
    return reg.value(QLatin1String(key)).toString();
#else
    // Other systems keep no registration, so both registration methods give nothing there.
    Q_UNUSED(key);
    return std::nullopt;
#endif
}

} // namespace

std::optional<QString> HostSystemInfo::registeredOwner() const {
    return windowsRegistration("RegisteredOwner");
}

std::optional<QString> HostSystemInfo::registeredOrganization() const {
    return windowsRegistration("RegisteredOrganization");
}
