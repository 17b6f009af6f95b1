#pragma once
// How the local EET service treats a workstation's next sendings: chosen by
// the seed before every save and every sending again, and written into the
// workstation's eet.ini, which the program reads afresh before each sending.
// The service answers, refuses, answers too late (and registers the sale
// all the same), closes the connection, answers HTTP 500 with a FIK, gives
// answers that are no registration, or is not there at all.
#include "tests/clerkday/Random.h"

#include <QString>

namespace clerkday {

// Every sending waits at most this long for the service.
inline constexpr int kServiceTimeoutMs = 1500;

struct ServiceMode {
    QString name = QStringLiteral("normal");
    int delayMs = 0; // for "delay": past the time-out
    bool healthy() const { return name == QStringLiteral("normal"); }
};
ServiceMode pickServiceMode(Rng& rng);

// eet.ini of the workstation (the program's keys and the library's CA) and
// the library beside it; serviceUrl: "https://127.0.0.1:PORT".
void writeServiceSettings(const QString& dir, const QString& serviceUrl, int workstation,
                          const ServiceMode& mode);
void placeFiscalLibrary(const QString& dir);

} // namespace clerkday
