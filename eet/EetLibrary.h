#pragma once
// The fiscal client library (eetdll), loaded by name at start. One sending is
// always IniParam_EET, Odesli_EET, Stop_EET; the texts that come back are
// copied before anything else is called.
#include "eet/EetIni.h"

#include <QLibrary>
#include <QString>

struct EetSale {
    QString billNumber;
    QString saleTime; // "yyyy-mm-dd hh:nn:ss"
    QString total;
    QString notSubjectToVat;
    QString baseHigh;
    QString vatHigh;
    QString baseLow;
    QString vatLow;
    bool firstSending = true;
};

struct EetReply {
    QString fik; // empty: the sale is not registered yet
    QString bkp;
    QString pkp;
    QString timeSent;
    QString timeAccepted;
    QString messageUuid;
    QString error;
};

class EetLibrary {
public:
    EetLibrary() = default;
    ~EetLibrary();
    EetLibrary(const EetLibrary&) = delete;
    EetLibrary& operator=(const EetLibrary&) = delete;

    // Loads the library from programDir. Returns whether it was loaded with
    // all three entry points.
    bool load(const QString& programDir);
    void unload();
    bool isLoaded() const { return iniParam_ && odesli_ && stop_; }
    const QString& loadError() const { return loadError_; }
    QString fileName() const { return library_.fileName(); }

    // Without the library nothing is sent: the reply has no FIK and says why.
    EetReply send(const EetSettings& settings, const EetSale& sale);

private:
#if defined(_WIN32) && !defined(_WIN64)
#define NOCLEX_EET_CALL __stdcall
#else
#define NOCLEX_EET_CALL
#endif
    using IniParamFn = int(NOCLEX_EET_CALL*)(const char*, const char*, const char*, const char*, const char*,
                                             const char*, int, int);
    using OdesliFn = const char*(NOCLEX_EET_CALL*)(const char*, const char*, const char*, const char*,
                                                   const char*, const char*, const char*, const char*,
                                                   const char*, const char*, const char*, const char*,
                                                   const char*, const char*, const char*, const char*, int,
                                                   char**, char**, char**, char**, char**, char**);
    using StopFn = int(NOCLEX_EET_CALL*)();

    QLibrary library_;
    QString loadError_;
    IniParamFn iniParam_ = nullptr;
    OdesliFn odesli_ = nullptr;
    StopFn stop_ = nullptr;
};
