/*
 * Reads the eet section of eet.ini in the program directory into EetSettings, with a built-in
 * default for each key that is missing.
 */
#include "eet/EetIni.h"

#include "core/ProfileFile.h"

#include <QDir>

EetSettings readEetIni(const QString& programDir) {
    const ProfileFile ini(QDir(programDir).filePath(QStringLiteral("eet.ini")));
    const QString section = QStringLiteral("eet");
    EetSettings s;
    s.url = ini.readString(section, QStringLiteral("URL"),
                           QStringLiteral("https://pg.eet.cz/eet/services/EETServiceSOAP/v3"));
    s.certSoubor = ini.readString(section, QStringLiteral("CertSoubor"), QStringLiteral("80194545.o78"));
    // The certificate password comes from eet.ini only; the build installs
    // the file with the usual value next to the program.
    s.certHeslo = ini.readString(section, QStringLiteral("CertHeslo"), QString());
    s.idProvoz = ini.readString(section, QStringLiteral("IdProvoz"), QStringLiteral("11"));
    s.idKasa = ini.readString(section, QStringLiteral("IdKasa"), QStringLiteral("003"));
    s.dic = ini.readString(section, QStringLiteral("DIC"), QStringLiteral("SU41345294"));
    // Larger values are cut to the cap: Timeout=60000 gives 20000 ms, while an absent key gives
    // 2000.
    s.timeout = qMin(ini.readInteger(section, QStringLiteral("Timeout"), 2000), kMaxEetTimeoutMs);
    // Overeni defaults to 1 and is passed to the library as it stands.
    s.overeni = ini.readInteger(section, QStringLiteral("Overeni"), 1);
    return s;
}
