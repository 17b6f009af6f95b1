/*
 * Keeps odesli.log bounded: when it has reached the limit it becomes odesli.old, and any older one
 * is dropped, before each line is appended in Windows-1250 with CR LF.
 */
#include "fiscal/SendLog.h"

#include "core/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sendlog {

QString path(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("odesli.log"));
}

void append(const QString& programDir, const QStringList& lines, qint64 sizeLimit) {
    const QString file = path(programDir);
    // A log that does not exist yet has size 0, so it is never rotated. The check comes before
    // opening, so all lines of one call land in one file.
    if (QFileInfo(file).size() >= sizeLimit) {
        const QString old = QDir(programDir).filePath(QStringLiteral("odesli.old"));
        QFile::remove(old);
        QFile::rename(file, old);
    }
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    for (const QString& line : lines)
        f.write(cp1250::encode(line) + "\r\n");
}

} // namespace sendlog
