#pragma once
// The fiscal side of the books against what the local EET service logged
// it accepted: no sale registered twice as a first sending, no FIK recorded
// that the service did not issue for that sale, every accepted sale found
// in eet; after the day's final closing every sale registered and every
// bill carrying the codes of its latest registration.
#include "tests/clerkday/Invariants.h"

#include <QJsonObject>

namespace clerkday {

inline const QString kFirstSendings =
    QStringLiteral("EET: no sale accepted twice as a first sending, no two first sendings with one BKP");
inline const QString kFiksIssued =
    QStringLiteral("EET: every FIK recorded was issued by the service for that sale");
inline const QString kAcceptedRecorded =
    QStringLiteral("EET: every sale the service accepted is in eet (with its FIK, or unsent)");
inline const QString kRegisteredAtEnd =
    QStringLiteral("EET after the final closing: every sale has a FIK; rows, journal, latest eet row agree");

// The service's log: one object per message it handled.
QList<QJsonObject> readServiceLog(const QString& path);

// After every round; `final`: after the closing with the service healthy.
QList<Violation> checkFiscal(const Books& books, const QList<QJsonObject>& serviceLog, bool final);

} // namespace clerkday
