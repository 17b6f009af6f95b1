#pragma once
// eet.ini: where and as whom the fiscal library sends the sales. Read afresh
// before every sending; a missing file or key gives the default.
#include <QString>

struct EetSettings {
    QString url;
    QString certSoubor;
    QString certHeslo;
    QString idProvoz;
    QString idKasa;
    QString dic;
    int timeout = 0;
    int overeni = 0;
};

// programDir: the directory that holds eet.ini.
EetSettings readEetIni(const QString& programDir);
