#pragma once
// The text of a PDF as pdftotext -layout reads it back (one page, or all).
#include <QProcess>
#include <QString>

inline QString pdfText(const QString& path, int page = 0) {
    QProcess p;
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    p.start(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}
