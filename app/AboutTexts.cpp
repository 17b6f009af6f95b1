/*
 * Builds the about page's texts from the build's version, a year, the database server's facts and
 * the computer's facts. Each page is made as a list of lines, with label and value set apart by a
 * three-space indent, and the lines are joined with line breaks.
 */
#include "app/AboutTexts.h"

#include "app/Version.h"
#include "db/ServerInfo.h"
#include "platform/SystemInfo.h"

namespace about {

namespace {
const QString kIndent = QStringLiteral("   ");
// Shown for any computer fact that the system does not give.
const QString kUnknown = QStringLiteral("(Unknown)");
} // namespace

QString programVersion() {
    return QStringLiteral(NOCLEX_FILE_VERSION);
}

QString versionLabel(const QString& version) {
    return QStringLiteral("interní název: trask\nverze: ") + version;
}

QString makerNotice(int currentYear) {
    return QStringLiteral(
               "© 2004-%1\nNoclex software, Telč\ntel. 567 000 000, 602 000 000\nnoclex@example.cz")
        .arg(currentYear);
}

// With no ":" the result is empty, and with only one ":" it is everything after it. So "x: 5 kB"
// gives "5 kB", and "a: 5 kB: b" gives "5 kB" as well.
QString freeSpace(const QString& comment) {
    const qsizetype first = comment.indexOf(u':');
    if (first < 0)
        return QString();
    const qsizetype second = comment.indexOf(u':', first + 1);
    return comment.mid(first + 1, second < 0 ? -1 : second - first - 1).trimmed();
}

QString mysqlPage(const ServerInfo& info) {
    QStringList lines;
    lines << QStringLiteral("Verze:") + kIndent + info.version;
    lines << QString();
    lines << QStringLiteral("Data:") + kIndent + info.dataDir;
    // threadsConnected follows a single space, not the indent.
    lines << QStringLiteral("Připoj.: ") + info.threadsConnected;
    // Each process adds two indented lines, its user and then its host. Each table below adds
    // three lines.
    for (const ServerInfo::Process& p : info.processes)
        lines << kIndent + p.user << kIndent + p.host;
    lines << QStringLiteral("Tabulky:");
    for (const ServerInfo::Table& t : info.tables) {
        lines << t.name.toUpper();
        lines << kIndent + t.rows + QStringLiteral(" řád.");
        lines << kIndent + freeSpace(t.comment) + QStringLiteral(" vol.");
    }
    return lines.join(u'\n');
}

QString systemPage(const SystemInfo& system) {
    // Memory is read once, so the total and the load come from the same reading.
    const MemoryStatus memory = system.memory();
    QStringList lines;
    lines << QStringLiteral("Označení:") + kIndent + system.computerName().value_or(kUnknown);
    lines << QStringLiteral("Uživatel:") + kIndent + system.userName().value_or(kUnknown);
    lines << QStringLiteral("Paměť:") + kIndent + QString::number(memory.totalKb) + kIndent +
                 QString::number(memory.loadPercent) + QStringLiteral(" % obs.");
    lines << QStringLiteral("Oper.systém:") + kIndent + system.osPlatform() + kIndent + system.osVersion();
    lines << QStringLiteral("Procesor:") + kIndent + system.processorVendor();
    lines << QStringLiteral("Registrován:") + kIndent + system.registeredOwner().value_or(kUnknown) +
                 kIndent + system.registeredOrganization().value_or(kUnknown);
    return lines.join(u'\n');
}

} // namespace about
