/*
 * Plays the suite's other modules against the same database. It inserts room charges into re_zkasy
 * and journal documents into pokladna, and records each outcome in the Report. openStays() posts
 * an opening set of charges per room, and step() posts one more charge or document. Charges are
 * also entered in the Ledger: as posted when the insert succeeds, and with a false flag when the
 * connection was lost and the row may exist anyway. Documents go only to the Report.
 */
#include "tests/clerkday/Writer.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "tests/clerkday/Events.h"
#include "tests/clerkday/Ledger.h"
#include "tests/clerkday/Report.h"

namespace clerkday {

namespace {

// R is listed twice, so a uniform pick lands on it twice as often as on S, P or M.
const QStringList kKinds = {QStringLiteral("R"), QStringLiteral("R"), QStringLiteral("S"),
                            QStringLiteral("P"), QStringLiteral("M")};

// The type's name, a space and the charge id; an unknown type leaves only the space and id.
QString textOf(const QString& typ, qint64 id) {
    static const QMap<QString, QString> names{{QStringLiteral("U"), QStringLiteral("Ubytování")},
                                              {QStringLiteral("M"), QStringLiteral("Místní poplatek")},
                                              {QStringLiteral("S"), QStringLiteral("Minibar")},
                                              {QStringLiteral("R"), QStringLiteral("Večeře, nápoje")},
                                              {QStringLiteral("P"), QStringLiteral("Pohlednice")}};
    return names.value(typ) + u' ' + QString::number(id);
}

// The five digits of a day's bill numbers: year and day of the year.
qint64 prefixOf(const QDate& day) {
    // A two-digit year followed by the day of the year padded to three digits: year ending 25, day
    // 7 gives "25" + "007" = 25007.
    return (day.toString(QStringLiteral("yy")) +
            QStringLiteral("%1").arg(day.dayOfYear(), 3, 10, QLatin1Char('0')))
        .toLongLong();
}

// What a statement whose answer never came may have done.
Result failureOf(const DbError& e) {
    // Only a lost connection leaves the outcome open; any other error means the statement did not
    // take effect.
    return e.connectionLost() ? Result::Unknown : Result::Failed;
}

} // namespace

Writer::Writer(Connection& db, Ledger& ledger, Report& report, const QList<Room>& rooms)
    : db_(db), ledger_(ledger), report_(report), rooms_(rooms) {}

void Writer::openStays(Rng& rng, const QDateTime& now) {
    for (const Room& room : rooms_) {
        // A stay charge of rng.range(2, 9) nights at 400 each, followed by rng.range(1, 3) other
        // charges in tens.
        postCharge(room, QStringLiteral("U"), rng.range(2, 9) * 400, now);
        for (int i = rng.range(1, 3); i > 0; --i)
            postCharge(room, rng.pick(kKinds), rng.range(4, 120) * 10, now);
    }
}

void Writer::step(Rng& rng, const QDateTime& now) {
    // A quarter of the steps post a journal document instead of a charge.
    if (rng.chance(0.25))
        return postDocument(rng, now);
    const Room& room = rng.pick(rooms_);
    const QString typ = rng.chance(0.1) ? QStringLiteral("U") : rng.pick(kKinds);
    // Stay charges are whole nights at 400; the others are tens, sometimes plus a half, e.g. 47 *
    // 10 + 0.5 * 1 = 470.5.
    postCharge(room, typ,
               typ == QStringLiteral("U") ? rng.range(1, 4) * 400
                                          : rng.range(3, 150) * 10 + 0.5 * rng.range(0, 1),
               now);
}

void Writer::postCharge(const Room& room, const QString& typ, double celkem, const QDateTime& now) {
    // Ids continue from nextCharge_, so the first one is 1000001.
    const qint64 id = ++nextCharge_;
    const Parts parts = partsOf(typ, celkem);
    const bool stay = typ == QStringLiteral("U");
    // A null string value, bound into the company columns of a room with no company.
    const QVariant none(QMetaType(QMetaType::QString));
    const Company c = room.company >= 0 ? companies().at(room.company) : Company();
    const bool company = room.company >= 0;
    // Values follow the insert's column order; cislouctu is the literal '' in the statement, so it
    // has no entry here. For a stay, odda lies celkem / 400 nights back (1200 gives three days
    // before today), doda is today and zapokoj is 400.
    const QVariantList values{room.guest,
                              double(id),
                              parts.celkem_5,
                              parts.dan_5,
                              parts.celkem_23,
                              parts.dan_23,
                              parts.celkem_0,
                              typ,
                              textOf(typ, id),
                              room.pokoj,
                              now.date(),
                              now.time().toString(QStringLiteral("hh:mm:ss")),
                              celkem,
                              stay ? QVariant(now.date().addDays(-qint64(celkem / 400)))
                                   : QVariant(QMetaType(QMetaType::QDate)),
                              stay ? QVariant(now.date()) : QVariant(QMetaType(QMetaType::QDate)),
                              stay ? 400.0 : 0.0,
                              celkem,
                              room.kdo,
                              company ? c.ico : none,
                              company ? c.dico : none,
                              company ? c.firma : none,
                              company ? c.fadr1 : none,
                              company ? c.fadr2 : none,
                              company ? c.fadr3 : none,
                              company ? c.objed : none,
                              room.regz,
                              room.modul,
                              room.zaloha};
    ChargeVersion v;
    v.uctenka = QString::number(id);
    v.text = textOf(typ, id);
    // Rounded to cents: 470.5 * 100 + 0.5 = 47050.5, truncated to 47050.
    v.cents = qint64(celkem * 100 + 0.5);
    try {
        db_.exec(QStringLiteral(
                     "insert into re_zkasy (cisloz, uctenka, celkem_5, dan_5, celkem_23, dan_23, celkem_0, "
                     "typ, text, pokoj, datum, cas, cislouctu, celkem, odda, doda, zapokoj, celkemm, kdo, "
                     "ico, dico, firma, fadr1, fadr2, fadr3, objed, regz, modul, zaloha) values "
                     "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?)"),
                 values);
        ledger_.posted(v, true);
        report_.operation(QStringLiteral("post charge (other module)"), Result::Ok, {});
    } catch (const DbError& e) {
        // When the answer was lost, the server may have inserted the row, so the Ledger learns of
        // it with a false flag rather than not at all.
        if (failureOf(e) == Result::Unknown)
            ledger_.posted(v, false);
        report_.operation(QStringLiteral("post charge (other module)"), failureOf(e), e.message());
    }
}

void Writer::postDocument(Rng& rng, const QDateTime& now) {
    static const QStringList types{QStringLiteral("PR"), QStringLiteral("VY"), QStringLiteral("RE"),
                                   QStringLiteral("ZA")};
    const QString typ = rng.pick(types);
    const double amount = rng.range(1, 300) * 10;
    const int shape = rng.weighted({6, 2, 2});
    const QDate day = now.date();
    const qint64 prefix = prefixOf(day);
    try {
        // The transaction is built inside the lambda, so each run of it starts a Transaction of
        // its own.
        retryOnLockConflict([&] {
            Transaction t(db_);
            qint64 number = 0;
            if (shape == 0) {
                // The day's series, continued from the journal as the suite's
                // modules do (a locking read: a save numbering now waits).
                QSqlQuery q =
                    db_.select(QStringLiteral("select max(cidok) from pokladna where cidok between ? and ? "
                                              "for update"),
                               {prefix * 1000, prefix * 1000 + 999}, true);
                // With no rows in range, max() is null and converts to 0.
                const qint64 last = q.next() ? q.value(0).toLongLong() : 0;
                // A first number of the day is prefix * 1000 + 1 (25007 gives 25007001); otherwise
                // the series continues, e.g. 25007004 gives 25007005.
                number = last == 0 ? prefix * 1000 + 1 : last + 1;
            } else if (shape == 1) {
                // At most five digits, so it never falls into the day's eight-digit range.
                number = rng.range(1000, 99999); // a module with a series of its own
            } else {
                // An eight-digit number of an old series (a year ago): a
                // module never numbers into a day of the bills it did not
                // take its number from.
                number = prefixOf(day.addYears(-1)) * 1000 + rng.range(1, 400);
            }
            db_.exec(
                QStringLiteral(
                    "insert pokladna (typ, text, pohyb, datum, kc, castka, zkratka, platba, poradovec, "
                    "cidok, pokdoklad, rada2, eet) values (?, ?, 'P', ?, ?, ?, '', 'HOTOVĚ', 0, ?, ?, 0, "
                    "'N')"),
                {typ, QStringLiteral("Doklad ") + QString::number(number), now, amount, amount, number,
                 QStringLiteral("P") + QString::number(number)});
            t.commit();
        });
        report_.operation(QStringLiteral("post journal document (other module)"), Result::Ok, {});
    } catch (const DbError& e) {
        // A failed document is only reported; the Ledger tracks charges alone.
        report_.operation(QStringLiteral("post journal document (other module)"), failureOf(e), e.message());
    }
}

} // namespace clerkday
