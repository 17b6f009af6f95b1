#include "db/SqlTrace.h"

#include "platform/Cp1250.h"

#include <QDateTime>
#include <QFile>

SqlTrace::SqlTrace(QString filePath) : filePath_(std::move(filePath)) {}

void SqlTrace::record(const QString& category, const QString& text) {
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    flat.replace(u'\n', u' ');
    flat.replace(u'\r', u' ');
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                         QStringLiteral(" cat: ") + category + QStringLiteral(", msg: ") + flat;
    recent_.append(line);
    while (recent_.size() > kKeptInMemory)
        recent_.removeFirst();
    QFile f(filePath_);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(cp1250::encode(line) + "\r\n"); // the program's files are Windows-1250
}
