#pragma once
// The small hotel and camp site of a clerk's day: its rooms and pitches,
// each with its guest, module, advance and (for some) a paying company, the
// same for every process of one run.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace clerkday {

struct Company {
    QString ico, dico, firma, fadr1, fadr2, fadr3, objed;
};

struct Room {
    QString pokoj;
    QString modul; // "HOTEL" or "KEMP"
    double guest = 0;
    QString kdo;
    int zaloha = 0;   // the stay's advance, whole crowns
    int company = -1; // index into companies(), -1: the guest pays
    QString regz;     // plates
};

QList<Company> companies();
// The rooms of the run: hotel rooms and camp-site pitches, some paid by a
// company, some with an advance.
QList<Room> rooms(quint64 seed);
const Room* findRoom(const QList<Room>& all, const QString& pokoj);

// The first day of the run.
QDate dayOf(quint64 seed);
// When a round begins (every process of the round takes it as now): a day
// has a hundred rounds from six in the morning on, then the next day
// begins, so no day runs out of its thousand bill numbers.
QDateTime roundStart(quint64 seed, int round);

// The five charge types and their VAT: the part of the total they go in.
enum class Part { Low, High, None };
Part partOf(const QString& typ);
// celkem_5/dan_5, celkem_23/dan_23 or celkem_0 of a charge of this total.
struct Parts {
    double celkem_5 = 0, dan_5 = 0, celkem_23 = 0, dan_23 = 0, celkem_0 = 0;
};
Parts partsOf(const QString& typ, double celkem);

} // namespace clerkday
