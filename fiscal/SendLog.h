#pragma once
// odesli.log in the program's directory: what was sent again and every
// answer of the service that could not be stored, appended in Windows-1250
// with CR LF. Past its size limit it becomes odesli.old and a new one starts.
#include <QString>
#include <QStringList>

namespace sendlog {

inline constexpr qint64 kSizeLimit = 10 * 1024 * 1024;

QString path(const QString& programDir);
// Appends the lines; a file that cannot be written is left (the sending
// goes on without its log).
void append(const QString& programDir, const QStringList& lines, qint64 sizeLimit = kSizeLimit);

} // namespace sendlog
