/*
 * Draws a service behaviour by weight and writes it into a workstation's eet.ini as a query on the
 * service URL. It also places a copy of the fiscal library beside that file. The weights add up to
 * 100, so "normal" comes 62 times in 100 and the faulty answers share the rest.
 */
#include "tests/clerkday/ServiceModes.h"

#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace clerkday {

ServiceMode pickServiceMode(Rng& rng) {
    static const QStringList names = {QStringLiteral("normal"),  QStringLiteral("error"),
                                      QStringLiteral("delay"),   QStringLiteral("close"),
                                      QStringLiteral("fik500"),  QStringLiteral("nouuid"),
                                      QStringLiteral("nobkp"),   QStringLiteral("fikchyba"),
                                      QStringLiteral("garbage"), QStringLiteral("down")};
    ServiceMode m;
    m.name = names.at(rng.weighted({62, 5, 8, 5, 5, 3, 3, 3, 3, 3}));
    if (m.name == QStringLiteral("delay"))
        m.delayMs = rng.range(kServiceTimeoutMs + 100, kServiceTimeoutMs + 1200);
    return m;
}

void writeServiceSettings(const QString& dir, const QString& serviceUrl, int workstation,
                          const ServiceMode& mode) {
    // Nothing listens on port 1 of this computer: the service is down.
    QString url = (mode.name == QStringLiteral("down") ? QStringLiteral("https://127.0.0.1:1") : serviceUrl) +
                  QStringLiteral("/eet/services/EETServiceSOAP/v3");
    // "normal" and "down" need no query. A delay of 1800 ms, for example, gives
    // "?answer=delay&delay_ms=1800".
    if (!mode.healthy() && mode.name != QStringLiteral("down"))
        url += QStringLiteral("?answer=") + mode.name +
               (mode.delayMs > 0 ? QStringLiteral("&delay_ms=") + QString::number(mode.delayMs) : QString());
    writeWindowsFile(QDir(dir).filePath(QStringLiteral("eet.ini")),
                     QStringLiteral("[eet]\nURL=%1\nCertSoubor=%2\nCertHeslo=eet\nIdProvoz=11\nIdKasa=K%3\n"
                                    "DIC=CZ00000019\nTimeout=%4\nOvereni=0\nCACert=%5\n")
                         .arg(url, QStringLiteral(EETDLL_TEST_DATA "/EET_CA1_Playground-CZ00000019.p12"))
                         .arg(workstation + 1)
                         .arg(kServiceTimeoutMs)
                         .arg(QStringLiteral(EETDLL_SERVICE_CERTS "/ca.crt")));
}

void placeFiscalLibrary(const QString& dir) {
    const QString library = QStringLiteral(EETDLL_FILE);
    const QString placed = QDir(dir).filePath(QFileInfo(library).fileName());
    // An existing file is kept, so preparing the same directory again does not fail on the copy.
    if (!QFileInfo::exists(placed) && !QFile::copy(library, placed))
        qFatal("cannot place the fiscal library in %s", qPrintable(dir));
}

} // namespace clerkday
