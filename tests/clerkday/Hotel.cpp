/*
 * Builds the fixed cast of a run from its seed: two paying companies, eight hotel rooms and four
 * camp-site pitches, the run's first day and the clock of each round, and the split of a charge
 * total into its VAT parts. The advance, company and plates of each room come from one Rng seeded
 * by the run seed, so every process given the same seed builds the same rooms. partsOf relies on
 * partOf to choose which pair of fields a total goes in.
 */
#include "tests/clerkday/Hotel.h"

#include "tests/clerkday/Random.h"

#include <algorithm>
#include <cmath>

namespace clerkday {

QList<Company> companies() {
    return {
        {QStringLiteral("25123456"), QStringLiteral("CZ25123456"), QStringLiteral("Stavby Morava s.r.o."),
         QStringLiteral("Nádražní 12"), QStringLiteral(""), QStringLiteral("602 00Brno"),
         QStringLiteral("OBJ-17")},
        {QStringLiteral("47890123"), QStringLiteral("CZ47890123"), QStringLiteral("Žlutý kůň a.s."),
         QStringLiteral("Křižíkova 5"), QStringLiteral("budova B"), QStringLiteral("186 00Praha 8"),
         QStringLiteral("")},
    };
}

QList<Room> rooms(quint64 seed) {
    Rng rng(seed, 0x40011);
    QList<Room> all;
    auto add = [&](const QString& pokoj, const QString& modul, int index) {
        Room r;
        r.pokoj = pokoj;
        r.modul = modul;
        // Guests are numbered from 101 in the order rooms are added, so the first room gets 101
        // and the last pitch 112.
        r.guest = 100 + index;
        r.kdo = QStringLiteral("Host %1, Ostrava").arg(index);
        // The draws happen in a fixed order per room (advance, company, plates), so adding,
        // removing or reordering a draw changes every later room of a seed.
        r.zaloha = rng.chance(0.3) ? rng.range(1, 8) * 100 : 0;
        r.company = rng.chance(0.35) ? rng.range(0, 1) : -1;
        r.regz = rng.chance(0.3) ? QStringLiteral("1T%1 2233,4B%1 5566").arg(index) : QStringLiteral("");
        all.append(r);
    };
    int index = 1;
    for (const char* pokoj : {"101", "102", "103", "104", "105", "201", "202", "203"})
        add(QLatin1String(pokoj), QStringLiteral("HOTEL"), index++);
    for (const char* pokoj : {"K1", "K2", "K3", "K4"})
        add(QLatin1String(pokoj), QStringLiteral("KEMP"), index++);
    // Company bills must come up in every run.
    all[0].company = 0;
    // Forcing the first room and the last pitch to the two companies overrides whatever was drawn
    // for them.
    all[all.size() - 1].company = 1;
    return all;
}

const Room* findRoom(const QList<Room>& all, const QString& pokoj) {
    for (const Room& r : all)
        if (r.pokoj == pokoj)
            return &r;
    return nullptr;
}

QDate dayOf(quint64 seed) {
    // The offset is taken modulo 300, so the first day is 0 to 299 days after the fixed start.
    return QDate(2026, 1, 5).addDays(qint64(mixSeed(seed, 0xDA7) % 300));
}

QDateTime roundStart(quint64 seed, int round) {
    // Round 0 and round 1 both start at six. Round 150 gives r = 149: one day later, plus 49 × 420
    // s = 5 h 43 min, so 11:43.
    const int r = std::max(0, round - 1);
    return QDateTime(dayOf(seed).addDays(r / 100), QTime(6, 0)).addSecs(qint64(r % 100) * 420);
}

Part partOf(const QString& typ) {
    if (typ == QStringLiteral("U"))
        return Part::Low;
    if (typ == QStringLiteral("M"))
        return Part::None;
    // Any type other than U or M, including an empty one, falls in the high part.
    return Part::High;
}

Parts partsOf(const QString& typ, double celkem) {
    // Rounds to whole cents, so the VAT is kept to two decimals.
    auto cents = [](double v) { return std::round(v * 100) / 100; };
    Parts p;
    switch (partOf(typ)) {
    case Part::Low:
        p.celkem_5 = celkem;
        // The VAT contained in a gross total at 15 %: a total of 115 gives 15.00 and a net of 100.
        p.dan_5 = cents(celkem * 15 / 115);
        break;
    case Part::High:
        p.celkem_23 = celkem;
        // The same at 21 %: 121 gives 21.00.
        p.dan_23 = cents(celkem * 21 / 121);
        break;
    case Part::None:
        p.celkem_0 = celkem;
        break;
    }
    return p;
}

} // namespace clerkday
