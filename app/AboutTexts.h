#pragma once
// The texts of the about page: the program's version and the facts about
// the database server and the computer.
#include <QDate>
#include <QString>

struct ServerInfo;
class SystemInfo;

namespace about {

// The program file's version, as the build stamps it.
QString programVersion();
// "interní název: trask", a line break, "verze: " and the version.
QString versionLabel(const QString& version);
// The maker's notice, four lines; the year range ends with the given year.
QString makerNotice(int currentYear);

QString mysqlPage(const ServerInfo& info);
QString systemPage(const SystemInfo& system);

// The free-space part of a table comment: the text between the first and
// the second ":", trimmed.
QString freeSpace(const QString& comment);

} // namespace about
