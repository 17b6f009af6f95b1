#include "db/Registrations.h"

#include "db/BillNumber.h"
#include "db/Connection.h"

#include <QSqlRecord>

namespace registrations {

std::optional<Sums> unregisteredSums(Connection& db, const QString& billNumber) {
    QSqlQuery q = db.select(
        QStringLiteral("select *, sum(celkem) as celk_trzba, sum(celkem_5 - dan_5) as zakl_dan2_sniz1, "
                       "sum(dan_5) as dan2_sniz1,\r\nsum(celkem_23 - dan_23) as zakl_dan1, sum(dan_23) as dan1, "
                       "sum(celkem_0) as zakl_nepodl_dph\r\nfrom re_zkasy where cislouctu = ? and isnull(bkp) "
                       "group by cislouctu"),
        {billnumber::asText(billNumber)}, true);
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
    QSqlQuery q = db.select(
        QStringLiteral("insert into eet set\r\nidkasa=?,\r\nuuid_zpravy=?,\r\ndat_odesl=?,\r\nprvni_zaslani=?,\r\n"
                       "uctenka_cislo=?,\r\ndat_trzby=?,\r\ncelk_trzba=?,\r\nzakl_nepodl_dph=?,\r\n"
                       "zakl_dan2_sniz1=?,\r\ndan2_sniz1=?,\r\nzakl_dan3_sniz2=0,\r\ndan3_sniz2=0,\r\n"
                       "zakl_dan1=?,\r\ndan1=?,\r\ncest_sluz=0,\r\npouzit_zboz1=0,\r\npouzit_zboz2=0,\r\n"
                       "pouzit_zboz3=0,\r\ncelkem_za_prijate_obaly=0,\r\nurceno_cerp_zuct=0,\r\ncerp_zuct=0,\r\n"
                       "rezim=0,\r\npkpplain=\"\",\r\npkp=?,\r\nbkp=?,\r\nfik=?,\r\ndat_prijeti=?,\r\n"
                       "zprava_xml=\"\",\r\nchyba=?,\r\nidprovoz=?"),
        {r.idKasa, r.uuid, r.timeSent, r.firstSending ? QStringLiteral("A") : QStringLiteral("N"),
         r.sums.billNumber, r.sums.saleTime, r.sums.total, r.sums.notSubjectToVat, r.sums.baseLow, r.sums.vatLow,
         r.sums.baseHigh, r.sums.vatHigh, r.codes.pkp, r.codes.bkp, r.codes.fik, r.timeAccepted, r.error,
         r.idProvoz},
        true);
    return q.lastInsertId().toLongLong();
}

Codes codesOf(Connection& db, qint64 id) {
    QSqlQuery q = db.select(QStringLiteral("select fik, pkp, bkp from eet where id = ?"), {id}, true);
    Codes c;
    if (q.next()) {
        c.fik = q.value(0).toString();
        c.pkp = q.value(1).toString();
        c.bkp = q.value(2).toString();
    }
    return c;
}

void stampBill(Connection& db, const QString& billNumber, const Codes& codes, const QString& kasaProvRez) {
    db.exec(QStringLiteral("update re_zkasy set\r\nfik = ?,\r\npkp = ?,\r\nbkp = ?,\r\nkasa_prov_rez = ?\r\n"
                           "where cislouctu = ?"),
            {codes.fik, codes.pkp, codes.bkp, kasaProvRez, billnumber::asText(billNumber)});
}

void stampJournal(Connection& db, const QString& billNumber, const Codes& codes, const QString& kasaProvRez) {
    db.exec(QStringLiteral("update pokladna set\r\neet = \"A\",\r\nfik = ?,\r\npkp = ?,\r\nbkp = ?,\r\n"
                           "kasa_prov_rez = ?\r\nwhere cidok = ? and typ in (\"UB\", \"KE\")"),
            {codes.fik, codes.pkp, codes.bkp, kasaProvRez, billnumber::asInteger(billNumber)});
}

int unsentCount(Connection& db) {
    QSqlQuery q = db.select(QStringLiteral("select count(id) as pocet from eet where isnull(fik) or fik = \"\""), {},
                            true);
    return q.next() ? q.value(0).toInt() : 0;
}

QList<Stored> unsent(Connection& db) {
    QSqlQuery q = db.select(QStringLiteral("select * from eet where isnull(fik) or fik = \"\" order by id"), {}, true);
    QList<Stored> result;
    while (q.next()) {
        Stored r;
        r.id = q.value(QStringLiteral("id")).toLongLong();
        r.idKasa = q.value(QStringLiteral("idkasa")).toString();
        r.idProvoz = q.value(QStringLiteral("idprovoz")).toString();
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
        result.append(r);
    }
    return result;
}

void updateResent(Connection& db, qint64 id, const QString& uuid, const QString& timeSent, const QString& fik,
                  const QString& timeAccepted, const QString& error) {
    db.exec(QStringLiteral("update eet set\r\nuuid_zpravy=?,\r\ndat_odesl=?,\r\nprvni_zaslani=\"N\",\r\nfik=?,\r\n"
                           "dat_prijeti=?,\r\nchyba=?\r\nwhere\r\nid=?"),
            {uuid, timeSent, fik, timeAccepted, error, id});
}

qint64 latestId(Connection& db, const QString& billNumber) {
    QSqlQuery q = db.select(QStringLiteral("select max(id) from eet where uctenka_cislo = ?"), {billNumber}, true);
    return q.next() ? q.value(0).toLongLong() : 0;
}

void stampFik(Connection& db, const QString& billNumber, const QString& fik) {
    db.exec(QStringLiteral("update re_zkasy set\r\nfik = ?\r\nwhere cislouctu = ?"),
            {fik, billnumber::asText(billNumber)});
    db.exec(QStringLiteral("update pokladna set\r\neet = \"A\",\r\nfik = ?\r\nwhere cidok = ? and typ in (\"UB\", \"KE\")"),
            {fik, billnumber::asInteger(billNumber)});
}

} // namespace registrations
