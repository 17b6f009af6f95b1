#pragma once
// The statements of the fiscal registration: the sums of a bill's sale, the
// eet rows, and the codes stamped on the bill's charges and journal row.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Connection;

namespace registrations {

struct Sums {
    QString billNumber;
    QDateTime saleTime; // the bill date
    double total = 0;
    double notSubjectToVat = 0;
    double baseHigh = 0, vatHigh = 0;
    double baseLow = 0, vatLow = 0;
};
// The sums of the bill's rows that have not been through registration
// (bkp NULL); nothing when there are none.
std::optional<Sums> unregisteredSums(Connection& db, const QString& billNumber);

struct Codes {
    QString fik, pkp, bkp;
};

struct Stored {
    qint64 id = 0;
    QString idKasa, idProvoz;
    Sums sums;
    QString uuid, timeSent, timeAccepted, error;
    Codes codes;
    bool firstSending = true;
};
// Inserts a registration; returns its id.
qint64 insert(Connection& db, const Stored& r);
Codes codesOf(Connection& db, qint64 id);

// The codes and the till text on every row of the bill and on its journal
// row (which is then marked as through registration).
void stampBill(Connection& db, const QString& billNumber, const Codes& codes, const QString& kasaProvRez);
void stampJournal(Connection& db, const QString& billNumber, const Codes& codes, const QString& kasaProvRez);

int unsentCount(Connection& db);
// The unsent registrations, as they were stored.
QList<Stored> unsent(Connection& db);
// After a sending again: the new answer on that registration only.
void updateResent(Connection& db, qint64 id, const QString& uuid, const QString& timeSent, const QString& fik,
                  const QString& timeAccepted, const QString& error);
// The bill's latest registration.
qint64 latestId(Connection& db, const QString& billNumber);
// The new FIK on the bill's rows and journal row.
void stampFik(Connection& db, const QString& billNumber, const QString& fik);

} // namespace registrations
