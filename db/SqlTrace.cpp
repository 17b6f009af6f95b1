/*
 * Formats each event as one timestamped line, appends it to the trace file and to an in-memory
 * list capped at kKeptInMemory, and rotates the file into oldFilePath() once it reaches the size
 * limit. A failed write is reported through the hook only once.
 */
#include "db/SqlTrace.h"

#include "core/Cp1250.h"
#include "core/Formats.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

SqlTrace::SqlTrace(QString filePath, qint64 sizeLimit)
    : filePath_(std::move(filePath)), sizeLimit_(sizeLimit) {}

// completeBaseName drops only the last suffix, so a trace at dir/monitor.log rotates into
// dir/monitor.old.
QString SqlTrace::oldFilePath() const {
    const QFileInfo info(filePath_);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".old"));
}

void SqlTrace::rotateWhenFull() {
    // Checked before every append; a file that does not exist yet has size 0 and is left alone.
    if (QFileInfo(filePath_).size() < sizeLimit_)
        return;
    QFile::remove(oldFilePath());
    QFile::rename(filePath_, oldFilePath());
}

void SqlTrace::record(const QString& category, const QString& text) {
    QString flat = text;
    // The pair is replaced first so a Windows line end becomes one space, not two, and each event
    // stays one line in the file.
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    flat.replace(u'\n', u' ');
    flat.replace(u'\r', u' ');
    const QString line = formats::sqlDateTime(clock_ ? clock_->now() : QDateTime::currentDateTime()) +
                         QStringLiteral(" cat: ") + category + QStringLiteral(", msg: ") + flat;
    recent_.append(line);
    while (recent_.size() > kKeptInMemory)
        recent_.removeFirst();
    rotateWhenFull();
    QFile f(filePath_);
    // the program's files are Windows-1250
    const bool written =
        f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(cp1250::encode(line) + "\r\n") >= 0;
    // failed_ is never cleared, so a failure after later successful writes does not call the hook
    // again.
    if (!written && !failed_) {
        failed_ = true;
        if (failedHook_)
            failedHook_(filePath_);
    }
}
