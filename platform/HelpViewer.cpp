/*
 * Opens a help topic in the Windows help viewer under WINDIR, detached so nothing waits for it; on
 * other platforms it always answers false.
 */
#include "platform/HelpViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtGlobal>

bool SystemHelpViewer::showTopic(const QString& helpFile, const QString& topic) {
#if defined(Q_OS_WIN)
    const QString viewer = QDir(qEnvironmentVariable("WINDIR")).filePath(QStringLiteral("winhlp32.exe"));
    if (!QFileInfo::exists(helpFile) || !QFileInfo::exists(viewer))
        return false;
    return QProcess::startDetached(viewer, {QStringLiteral("-i") + topic, helpFile});
#else
    Q_UNUSED(helpFile);
    Q_UNUSED(topic);
    return false;
#endif
}
