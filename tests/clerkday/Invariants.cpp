/*
 * Reads one snapshot of the books and checks bill numbers, journal rows and working tables against
 * it, each check returning Violations labelled with the constants from Invariants.h. billsOf
 * groups the re_zkasy rows by bill number and is shared by checkBillNumbers and checkJournal. The
 * groupings hold pointers into the Books lists, so the Books must outlive them. Money is compared
 * in whole cents rather than as doubles.
 */
#include "tests/clerkday/Invariants.h"

#include "db/Connection.h"
#include "tests/clerkday/Events.h"

#include <QSet>
#include <cmath>

namespace clerkday {

namespace {

QList<QVariantMap> all(Connection& db, const QString& sql) {
    // rowMaps turns the result into one map per row, keyed by column name.
    QSqlQuery q = db.select(sql, {}, true);
    return rowMaps(q);
}

qint64 cents(const QVariant& v) {
    // Rounds to the nearest cent, so a stored 99.99 that reads back as 99.98999… still gives 9999.
    return std::llround(v.toDouble() * 100);
}

QString money(qint64 c) {
    // The sign is written separately and the digits come from the absolute value: −1205 gives
    // "-12.05", and −5 gives "-0.05", not "0.-5".
    return QStringLiteral("%1%2.%3")
        .arg(c < 0 ? QStringLiteral("-") : QString())
        .arg(std::llabs(c) / 100)
        .arg(std::llabs(c) % 100, 2, 10, QLatin1Char('0'));
}

QString setText(const QSet<QString>& set) {
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    // Sorting makes the message the same on every run, whatever order the QSet iterates in.
    return u'{' + list.join(QStringLiteral(", ")) + u'}';
}

QString journalRow(const QVariantMap& r) {
    return QStringLiteral("pokladna id %1 %2 cidok %3 castka %4 %5")
        .arg(r.value(QStringLiteral("id")).toString(), r.value(QStringLiteral("typ")).toString(),
             r.value(QStringLiteral("cidok")).toString(), money(cents(r.value(QStringLiteral("castka")))),
             r.value(QStringLiteral("platba")).toString());
}

QString dateText(const QVariant& v) {
    return v.isNull() ? QStringLiteral("NULL") : v.toDate().toString(Qt::ISODate);
}

bool isBillType(const QString& typ) {
    return typ == QStringLiteral("UB") || typ == QStringLiteral("KE");
}

} // namespace

Books readBooks(Connection& db) {
    Books b;
    b.charges = all(db, QStringLiteral("select * from re_zkasy order by ident"));
    b.journal = all(db, QStringLiteral("select * from pokladna order by id"));
    b.registrations = all(db, QStringLiteral("select * from eet order by id"));
    b.invoiceRows = all(db, QStringLiteral("select * from fakt"));
    // Each row of the table list has a single column, so the map's one value is the table name.
    for (const QVariantMap& t : all(db, QStringLiteral("show tables")))
        b.tables.append(t.first().toString());
    return b;
}

// The rows of each bill, by bill number.
QMap<QString, QList<const QVariantMap*>> billsOf(const Books& books) {
    QMap<QString, QList<const QVariantMap*>> bills;
    for (const QVariantMap& row : books.charges) {
        const QString number = row.value(QStringLiteral("cislouctu")).toString();
        // Rows with an empty bill number are charges not yet on a bill and belong to no group.
        if (!number.isEmpty())
            bills[number].append(&row);
    }
    return bills;
}

QList<Violation> checkBillNumbers(const Books& books) {
    QList<Violation> found;
    const auto bills = billsOf(books);
    QMap<QString, QString> dateOf;
    for (auto it = bills.cbegin(); it != bills.cend(); ++it) {
        QSet<QString> rooms, guests, dates;
        for (const QVariantMap* r : it.value()) {
            rooms.insert(r->value(QStringLiteral("pokoj")).toString());
            guests.insert(r->value(QStringLiteral("cisloz")).toString());
            dates.insert(dateText(r->value(QStringLiteral("datumuctu"))));
        }
        // Every group has at least one row, so the set is never empty. With several dates, one of
        // them is taken, and the mismatch is reported just below.
        dateOf[it.key()] = *dates.cbegin();
        // A single NULL date is also a fault, because a bill must carry a date.
        if (rooms.size() > 1 || guests.size() > 1 || dates.size() > 1 ||
            dates.contains(QStringLiteral("NULL")))
            found.append({kBillNumbers,
                          QStringLiteral("re_zkasy: bill %1 holds rows of rooms %2, guests %3, bill dates %4")
                              .arg(it.key(), setText(rooms), setText(guests), setText(dates)),
                          QStringLiteral("bill ") + it.key()});
    }
    QMap<QString, QList<const QVariantMap*>> billRows;
    QMap<QString, QSet<QString>> otherTypes;
    for (const QVariantMap& r : books.journal) {
        const QString typ = r.value(QStringLiteral("typ")).toString();
        const QString cidok = r.value(QStringLiteral("cidok")).toString();
        // UB/KE rows are grouped by their number, and the types of all other documents are
        // collected per number, so a bill number reused by another document is found.
        if (isBillType(typ))
            billRows[cidok].append(&r);
        else
            otherTypes[cidok].insert(typ);
    }
    for (auto it = billRows.cbegin(); it != billRows.cend(); ++it) {
        if (it.value().size() > 1) {
            QStringList rows;
            for (const QVariantMap* r : it.value())
                rows.append(journalRow(*r));
            found.append({kBillNumbers,
                          QStringLiteral("pokladna: number %1 has %2 bill rows: %3")
                              .arg(it.key())
                              .arg(it.value().size())
                              .arg(rows.join(QStringLiteral("; "))),
                          QStringLiteral("journal ") + it.key()});
        }
        if (otherTypes.contains(it.key()))
            found.append(
                {kBillNumbers, QStringLiteral("pokladna: bill number %1 is also the number of a document of "
                                              "type %2")
                                   .arg(it.key(), setText(otherTypes.value(it.key())))});
    }
    QMap<QString, QSet<QString>> codes; // bill → bkp of its registrations
    QMap<QString, int> sales;           // bill → its registrations so far, by id
    for (const QVariantMap& e : books.registrations) {
        const QString number = e.value(QStringLiteral("uctenka_cislo")).toString();
        codes[number].insert(e.value(QStringLiteral("bkp")).toString());
        // Registrations are read in id order, so the count tells whether this is the bill's first
        // registration (1) or a later one.
        ++sales[number];
        const QString date = dateText(e.value(QStringLiteral("dat_trzby")));
        if (!bills.contains(number))
            found.append(
                {kBillNumbers, QStringLiteral("eet: registration id %1 of number %2, which is no bill")
                                   .arg(e.value(QStringLiteral("id")).toString(), number)});
        // The bill's first sale is dated the bill date; a later one (rows
        // added by a correction) the moment it was saved.
        else if (sales.value(number) == 1 ? date != dateOf.value(number) : date < dateOf.value(number))
            found.append(
                {kBillNumbers,
                 QStringLiteral("eet: registration id %1 of bill %2 is dated %3, the bill %4")
                     .arg(e.value(QStringLiteral("id")).toString(), number, date, dateOf.value(number)),
                 QStringLiteral("eet ") + e.value(QStringLiteral("id")).toString()});
    }
    for (auto it = bills.cbegin(); it != bills.cend(); ++it)
        for (const QVariantMap* r : it.value()) {
            const QVariant bkp = r->value(QStringLiteral("bkp"));
            // A NULL bkp is not checked here; a non-null one must be among the codes of
            // registrations with the same bill number.
            if (!bkp.isNull() && !codes.value(it.key()).contains(bkp.toString()))
                found.append(
                    {kBillNumbers,
                     QStringLiteral("eet: row ident %1 of bill %2 carries BKP %3 of no "
                                    "registration of that bill")
                         .arg(r->value(QStringLiteral("ident")).toString(), it.key(), bkp.toString())});
        }
    return found;
}

QList<Violation> checkJournal(const Books& books, const QList<Room>& rooms) {
    QList<Violation> found;
    const auto bills = billsOf(books);
    QMap<QString, QList<const QVariantMap*>> journal;
    for (const QVariantMap& r : books.journal)
        if (isBillType(r.value(QStringLiteral("typ")).toString()))
            journal[r.value(QStringLiteral("cidok")).toString()].append(&r);
    // Each bill is judged against its room's module and its own rows, so a bill whose room is
    // unknown is reported once and skipped.
    for (auto it = bills.cbegin(); it != bills.cend(); ++it) {
        const QString& number = it.key();
        const QString pokoj = it.value().first()->value(QStringLiteral("pokoj")).toString();
        const Room* room = findRoom(rooms, pokoj);
        if (!room) {
            found.append({kJournal, QStringLiteral("bill %1 is for room \"%2\", which the day does not have")
                                        .arg(number, pokoj)});
            continue;
        }
        // The journal's type follows the room's module: a hotel room's
        // bill is never a camp-site document.
        const bool hotel = room->modul == QStringLiteral("HOTEL");
        qint64 sum = 0;
        bool invoiced = false;
        QSet<QString> karta, modul, zaloha;
        for (const QVariantMap* r : it.value()) {
            sum += cents(r->value(QStringLiteral("celkem")));
            // A bill counts as invoiced if any one of its rows carries a non-zero poradovec.
            invoiced = invoiced || r->value(QStringLiteral("poradovec")).toLongLong() != 0;
            karta.insert(r->value(QStringLiteral("karta")).toString());
            modul.insert(r->value(QStringLiteral("modul")).toString());
            zaloha.insert(r->value(QStringLiteral("zaloha")).toString());
        }
        // One bill, one payment, one module, one advance on all its rows.
        if (karta.size() > 1 || modul.size() > 1 || zaloha.size() > 1)
            found.append({kJournal,
                          QStringLiteral("bill %1 rows disagree: payments %2, modules %3, advances %4")
                              .arg(number, setText(karta), setText(modul), setText(zaloha)),
                          QStringLiteral("disagree ") + number});
        // Example: rows of 1200.00 and 300.50 give 150050 cents, and an advance of "500" takes
        // 50000 off, so 1000.50 is to pay. If the rows disagree on the advance, one of them is
        // used; the disagreement is reported above.
        const qint64 toPay = sum - qint64(zaloha.cbegin()->toInt()) * 100;
        // Only "A" means card; any other value, including an empty one, is paid in cash.
        const QString card =
            *karta.cbegin() == QStringLiteral("A") ? QStringLiteral("KARTOU") : QStringLiteral("HOTOVĚ");
        const QList<const QVariantMap*> rows = journal.value(number);
        // Not invoiced: exactly one row. Invoiced hotel bill: none. Invoiced camp-site bill: none
        // or one. The size > 1 test catches two rows in that last case.
        const int wanted = invoiced ? (hotel ? 0 : -1) : 1; // -1: none or one
        if ((wanted >= 0 && rows.size() != wanted) || rows.size() > 1) {
            QStringList shown;
            for (const QVariantMap* r : rows)
                shown.append(journalRow(*r));
            found.append(
                {kJournal,
                 QStringLiteral("%1 bill %2 (%3) has %4 journal rows: %5")
                     .arg(hotel ? QStringLiteral("hotel") : QStringLiteral("camp-site"), number,
                          invoiced ? QStringLiteral("invoiced") : QStringLiteral("not invoiced"))
                     .arg(rows.size())
                     .arg(shown.isEmpty() ? QStringLiteral("none") : shown.join(QStringLiteral("; "))),
                 QStringLiteral("count ") + number + QString::number(rows.size())});
        }
        for (const QVariantMap* r : rows) {
            const bool typeOk = r->value(QStringLiteral("typ")).toString() ==
                                (hotel ? QStringLiteral("UB") : QStringLiteral("KE"));
            // A row fails if its type does not follow the room's module, its amount differs from
            // toPay in cents, or its payment differs from the one derived from karta.
            if (!typeOk || cents(r->value(QStringLiteral("castka"))) != toPay ||
                r->value(QStringLiteral("platba")).toString() != card)
                found.append(
                    {kJournal,
                     QStringLiteral("bill %1 of %2 room %3 (rows of module \"%4\", to pay %5, %6): %7")
                         .arg(number, room->modul, pokoj, *modul.cbegin(), money(toPay), card,
                              journalRow(*r)),
                     QStringLiteral("journal row of ") + number});
        }
    }
    // UB/KE journal rows whose number matches no bill in re_zkasy are reported row by row.
    for (auto it = journal.cbegin(); it != journal.cend(); ++it)
        if (!bills.contains(it.key()))
            for (const QVariantMap* r : it.value())
                found.append({kJournal, QStringLiteral("journal row of no bill: ") + journalRow(*r)});
    return found;
}

QList<Violation> checkWorkTables(const Books& books, const QList<QPair<QString, QStringList>>& closed) {
    QList<Violation> found;
    QSet<QString> present;
    for (const QString& t : books.tables)
        present.insert(t.toLower());
    for (const auto& [who, tables] : closed)
        for (const QString& t : tables)
            if (present.contains(t.toLower()))
                found.append(
                    {kWorkTables,
                     QStringLiteral("%1 closed normally, yet its table %2 is still there").arg(who, t)});
    return found;
}

} // namespace clerkday
