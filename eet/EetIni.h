#pragma once
// eet.ini: where and as whom the fiscal library sends the sales. Read afresh
// before every sending; a missing file or key gives the default.
#include <QString>

// The longest wait for the service that a setting may ask for, in ms. The
// service answers within two seconds by its rules; a hung one must not
// hold the desk for longer than this.
inline constexpr int kMaxEetTimeoutMs = 20000;

struct EetSettings {
    QString url;
    QString certSoubor;
    QString certHeslo;
    QString idProvoz;
    QString idKasa;
    QString dic;
    int timeout = 0; // ms, at most kMaxEetTimeoutMs
    int overeni = 0;
};

// programDir: the directory that holds eet.ini.
EetSettings readEetIni(const QString& programDir);
