/*
 * Reads and writes the eet table of fiscal registrations and stamps their codes on the bill's
 * charges (re_zkasy, by the number as text) and journal rows (pokladna, types UB and KE, by the
 * number as integer). A registration starts from unregisteredSums and is inserted with insert, and
 * each sending's reply goes in through storeAnswer under a row lock. unsentIds lists the rows
 * still without a FIK, while claim and release keep one workstation per row through a server lock
 * named by lockName. The readers share kColumns and fromQuery, so every read fills a whole Stored.
 */
#include "db/Registrations.h"

#include "db/BillNumber.h"
#include "db/Connection.h"
#include "db/NamedLock.h"

#include <QSqlRecord>

namespace registrations {

namespace {

// This is the one column list for stored, lockedStored and latestLocked, and fromQuery reads each
// of these names.
const QString kColumns = QStringLiteral(
    "id, idkasa, idprovoz, uuid_zpravy, dat_odesl, prvni_zaslani, uctenka_cislo, dat_trzby, celk_trzba, "
    "zakl_nepodl_dph, zakl_dan1, dan1, zakl_dan2_sniz1, dan2_sniz1, pkp, bkp, fik, dat_prijeti, chyba");

Stored fromQuery(const QSqlQuery& q) {
    Stored r;
    r.id = q.value(QStringLiteral("id")).toLongLong();
    r.idKasa = q.value(QStringLiteral("idkasa")).toString();
    r.idProvoz = q.value(QStringLiteral("idprovoz")).toString();
    r.uuid = q.value(QStringLiteral("uuid_zpravy")).toString();
    r.timeSent = q.value(QStringLiteral("dat_odesl")).toString();
    // Any value but "N" counts as a first sending, NULL and empty included; insert and storeAnswer
    // write "A" or "N".
    r.firstSending = q.value(QStringLiteral("prvni_zaslani")).toString() != QStringLiteral("N");
    r.sums.billNumber = q.value(QStringLiteral("uctenka_cislo")).toString();
    r.sums.saleTime = q.value(QStringLiteral("dat_trzby")).toDateTime();
    r.sums.total = q.value(QStringLiteral("celk_trzba")).toDouble();
    r.sums.notSubjectToVat = q.value(QStringLiteral("zakl_nepodl_dph")).toDouble();
    r.sums.baseHigh = q.value(QStringLiteral("zakl_dan1")).toDouble();
    r.sums.vatHigh = q.value(QStringLiteral("dan1")).toDouble();
    r.sums.baseLow = q.value(QStringLiteral("zakl_dan2_sniz1")).toDouble();
    r.sums.vatLow = q.value(QStringLiteral("dan2_sniz1")).toDouble();
    r.codes.pkp = q.value(QStringLiteral("pkp")).toString();
    r.codes.bkp = q.value(QStringLiteral("bkp")).toString();
    r.codes.fik = q.value(QStringLiteral("fik")).toString();
    r.timeAccepted = q.value(QStringLiteral("dat_prijeti")).toString();
    r.error = q.value(QStringLiteral("chyba")).toString();
    return r;
}

std::optional<Stored> one(Connection& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q = db.select(sql, values, true);
    if (!q.next())
        return std::nullopt;
    return fromQuery(q);
}

// For database "hotel" and id 42 the name is "hotel.noclex.eet.42".
QString lockName(Connection& db, qint64 id) {
    // Server locks are server-wide: the name carries the database.
    return db.settings().database + QStringLiteral(".noclex.eet.") + QString::number(id);
}

} // namespace

QString Stored::kasaProvRez() const {
    // For example, till "11" and premises "3" give "11/3/běžný režim".
    return idKasa + u'/' + idProvoz + QStringLiteral("/běžný režim");
}

std::optional<Sums> unregisteredSums(Connection& db, const QString& billNumber) {
    // Only rows with bkp NULL count, and each base is an amount less its tax. With celkem_23 121
    // and dan_23 21 on one row and celkem_5 105 and dan_5 5 on another, zakl_dan1 is 100, dan1 21,
    // zakl_dan2_sniz1 100 and dan2_sniz1 5. celkem_0 sums as not subject to VAT, and datumuctu
    // comes from one row of the group.
    QSqlQuery q = db.select(
        QStringLiteral(
            "select *, sum(celkem) as celk_trzba, sum(celkem_5 - dan_5) as zakl_dan2_sniz1, "
            "sum(dan_5) as dan2_sniz1,\r\nsum(celkem_23 - dan_23) as zakl_dan1, sum(dan_23) as dan1, "
            "sum(celkem_0) as zakl_nepodl_dph\r\nfrom re_zkasy where cislouctu = ? and isnull(bkp) "
            "group by cislouctu"),
        {billnumber::asText(billNumber)}, true);
    // No row, or a row without a number, means the bill has no unregistered charges.
    if (!q.next() || q.value(QStringLiteral("cislouctu")).isNull())
        return std::nullopt;
    Sums s;
    s.billNumber = q.value(QStringLiteral("cislouctu")).toString();
    s.saleTime = q.value(QStringLiteral("datumuctu")).toDateTime();
    s.total = q.value(QStringLiteral("celk_trzba")).toDouble();
    s.notSubjectToVat = q.value(QStringLiteral("zakl_nepodl_dph")).toDouble();
    s.baseHigh = q.value(QStringLiteral("zakl_dan1")).toDouble();
    s.vatHigh = q.value(QStringLiteral("dan1")).toDouble();
    s.baseLow = q.value(QStringLiteral("zakl_dan2_sniz1")).toDouble();
    s.vatLow = q.value(QStringLiteral("dan2_sniz1")).toDouble();
    return s;
}

qint64 insert(Connection& db, const Stored& r) {
    // The insert runs through select so that the query's lastInsertId can be read. The values
    // follow the placeholders, with the low rate before the high one; the other rates, the modes,
    // the plain PKP and the message text are written as 0 or empty.
    QSqlQuery q = db.select(
        QStringLiteral(
            "insert into eet set\r\nidkasa=?,\r\nuuid_zpravy=?,\r\ndat_odesl=?,\r\nprvni_zaslani=?,\r\n"
            "uctenka_cislo=?,\r\ndat_trzby=?,\r\ncelk_trzba=?,\r\nzakl_nepodl_dph=?,\r\n"
            "zakl_dan2_sniz1=?,\r\ndan2_sniz1=?,\r\nzakl_dan3_sniz2=0,\r\ndan3_sniz2=0,\r\n"
            "zakl_dan1=?,\r\ndan1=?,\r\ncest_sluz=0,\r\npouzit_zboz1=0,\r\npouzit_zboz2=0,\r\n"
            "pouzit_zboz3=0,\r\ncelkem_za_prijate_obaly=0,\r\nurceno_cerp_zuct=0,\r\ncerp_zuct=0,\r\n"
            "rezim=0,\r\npkpplain=\"\",\r\npkp=?,\r\nbkp=?,\r\nfik=?,\r\ndat_prijeti=?,\r\n"
            "zprava_xml=\"\",\r\nchyba=?,\r\nidprovoz=?"),
        {r.idKasa, r.uuid, r.timeSent, r.firstSending ? QStringLiteral("A") : QStringLiteral("N"),
         r.sums.billNumber, r.sums.saleTime, r.sums.total, r.sums.notSubjectToVat, r.sums.baseLow,
         r.sums.vatLow, r.sums.baseHigh, r.sums.vatHigh, r.codes.pkp, r.codes.bkp, r.codes.fik,
         r.timeAccepted, r.error, r.idProvoz},
        true);
    return q.lastInsertId().toLongLong();
}

std::optional<Stored> stored(Connection& db, qint64 id) {
    return one(db, QStringLiteral("select ") + kColumns + QStringLiteral(" from eet where id = ?"), {id});
}

std::optional<Stored> lockedStored(Connection& db, qint64 id) {
    // for update keeps the row locked until the transaction ends, so no other transaction can
    // change it meanwhile.
    return one(db, QStringLiteral("select ") + kColumns + QStringLiteral(" from eet where id = ? for update"),
               {id});
}

std::optional<Stored> latestLocked(Connection& db, const QString& billNumber) {
    // The highest id is the bill's latest registration.
    return one(
        db,
        QStringLiteral("select ") + kColumns +
            QStringLiteral(" from eet where uctenka_cislo = ? order by id desc limit 1 lock in share mode"),
        {billNumber});
}

void stampBill(Connection& db, const QString& billNumber, const Codes& codes, const QString& kasaProvRez) {
    db.exec(QStringLiteral("update re_zkasy set\r\nfik = ?,\r\npkp = ?,\r\nbkp = ?,\r\nkasa_prov_rez = ?\r\n"
                           "where cislouctu = ?"),
            {codes.fik, codes.pkp, codes.bkp, kasaProvRez, billnumber::asText(billNumber)});
}

void stampJournal(Connection& db, const QString& billNumber, const Codes& codes, const QString& kasaProvRez) {
    // The journal matches cidok as an integer, and its rows are marked eet = "A".
    db.exec(QStringLiteral("update pokladna set\r\neet = \"A\",\r\nfik = ?,\r\npkp = ?,\r\nbkp = ?,\r\n"
                           "kasa_prov_rez = ?\r\nwhere cidok = ? and typ in (\"UB\", \"KE\")"),
            {codes.fik, codes.pkp, codes.bkp, kasaProvRez, billnumber::asInteger(billNumber)});
}

bool storeAnswer(Connection& db, qint64 id, const Answer& a) {
    // The row is locked before the FIK check. A second answer for the same row, in its own
    // transaction, waits here until the first commits, then finds the FIK and returns false
    // instead of overwriting it. A missing row also returns false.
    const std::optional<Stored> now = lockedStored(db, id);
    if (!now || !now->codes.fik.isEmpty())
        return false;
    // A non-empty stored pkp or bkp is kept; uuid, the times, fik and error are replaced.
    db.exec(
        QStringLiteral("update eet set\r\nuuid_zpravy=?,\r\ndat_odesl=?,\r\nprvni_zaslani=?,\r\nfik=?,\r\n"
                       "dat_prijeti=?,\r\nchyba=?,\r\npkp=if(isnull(pkp) or pkp = \"\", ?, pkp),\r\n"
                       "bkp=if(isnull(bkp) or bkp = \"\", ?, bkp)\r\nwhere\r\nid=?"),
        {a.uuid, a.timeSent, a.firstSending ? QStringLiteral("A") : QStringLiteral("N"), a.fik,
         a.timeAccepted, a.error, a.pkp, a.bkp, id});
    return true;
}

int unsentCount(Connection& db) {
    // A row is unsent while its fik is NULL or empty, the same test unsentIds uses.
    QSqlQuery q = db.select(
        QStringLiteral("select count(id) as pocet from eet where isnull(fik) or fik = \"\""), {}, true);
    return q.next() ? q.value(0).toInt() : 0;
}

QList<qint64> unsentIds(Connection& db) {
    QSqlQuery q =
        db.select(QStringLiteral("select id from eet where isnull(fik) or fik = \"\" order by id"), {}, true);
    QList<qint64> ids;
    while (q.next())
        ids.append(q.value(0).toLongLong());
    return ids;
}

bool claim(Connection& db, qint64 id) {
    // Both ends build the name through lockName, so release frees what claim took.
    return namedlock::tryTake(db, lockName(db, id));
}

void release(Connection& db, qint64 id) {
    namedlock::release(db, lockName(db, id));
}

QHash<QString, int> textColumnLengths(Connection& db) {
    QSqlQuery q = db.select(QStringLiteral("select lower(column_name), character_maximum_length from "
                                           "information_schema.columns where table_schema = database() and "
                                           "table_name = 'eet' and character_maximum_length is not null"),
                            {}, true);
    QHash<QString, int> lengths;
    while (q.next())
        lengths.insert(q.value(0).toString(), int(qMin<qint64>(q.value(1).toLongLong(), 1 << 30)));
    return lengths;
}

} // namespace registrations
