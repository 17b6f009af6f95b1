/*
 * Shared by the benchmark programs: Station opens a workstation on the database named by
 * bench::database, with a given working-table name. chargesFor copies one room's open charges
 * under a new room name, and removeBenchRows deletes every room whose name begins with BENCH
 * together with the till and EET rows linked to their bills. timedMedian times repeated runs, and
 * saveDirectly and openRoomDirectly issue the operations' SQL statements themselves, without the
 * application layer. bench::database must be set before any Station is built, since the
 * constructor reads it.
 */
#pragma once
// What the benchmark programs share: a workstation on the benchmark
// database, rooms of our own made of the decade's charges, and the
// statements of opening a room and of saving, run directly (the floor the
// operations are measured against).
#include "db/DbError.h"
#include "db/WorkTable.h"
#include "platform/Clock.h"
#include "platform/ModalRunner.h"
#include "station/Workstation.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

namespace bench {

// An inline variable, so every translation unit shares one value; the benchmark program sets it.
inline QString database;

struct Station {
    ScriptedPrompter prompter;
    QtModalRunner modal;
    FakeSystemInfo system;
    SystemClock clock;
    // ws is declared after the members it takes references to, so those are already constructed
    // when Seams is built.
    Workstation ws{QDir::currentPath(), QStringLiteral("trask"),
                   Seams{prompter, modal, system, clock, nullptr}};
    explicit Station(const QString& table) {
        ConnectionSettings s = testdb::settings();
        s.database = database;
        QString error;
        // Failing to connect ends the benchmark through qFatal.
        if (!ws.mshotel.open(s, &error))
            qFatal("cannot connect: %s", qPrintable(error));
        ws.bill.pracTab = table;
    }
};

// Copies the open charges of a room of the decade as the open charges of a
// room of our own.
inline void chargesFor(Connection& db, const QString& from, const QString& room) {
    // ident is left out so the copies get new identifiers.
    QStringList columns = worktable::chargeColumns(db);
    columns.removeAll(QStringLiteral("ident"));
    QStringList picked = columns;
    // The pokoj column becomes a placeholder, so the select's first parameter is the new room and
    // the second, in the where clause, is the source room; the bound values follow that order.
    picked[picked.indexOf(QStringLiteral("pokoj"))] = QStringLiteral("? as pokoj");
    const QString select = picked.join(u',');
    // Only rows whose cislouctu is empty, the open charges, are copied.
    db.exec(QStringLiteral("insert into re_zkasy (") + columns.join(u',') + QStringLiteral(") select ") +
                select + QStringLiteral(" from re_zkasy where pokoj = ? and cislouctu = ''"),
            {room, from});
}

// The pokladna and eet deletes find their rows through re_zkasy, so they must run before the
// re_zkasy rows are removed.
inline void removeBenchRows(Connection& db) {
    db.exec(QStringLiteral(
        "delete p from pokladna p join re_zkasy r on p.cidok = r.cislouctu where r.pokoj like 'BENCH%'"));
    db.exec(QStringLiteral(
        "delete e from eet e join re_zkasy r on e.uctenka_cislo = r.cislouctu where r.pokoj like 'BENCH%'"));
    db.exec(QStringLiteral("delete from re_zkasy where pokoj like 'BENCH%'"));
}

// The median sorts a copy and takes the element at size/2, the upper middle for an even count,
// converted from microseconds to milliseconds: 3000, 1000, 4000, 2000 sort to index 2, which is
// 3000, so 3.0 ms.
inline double median(QList<qint64> us) {
    std::sort(us.begin(), us.end());
    return us[us.size() / 2] / 1000.0;
}

// Runs `run` the given number of times; the median in milliseconds.
inline double timedMedian(const std::function<void()>& run, int times) {
    QList<qint64> us;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        // Nanoseconds are divided by 1000 to give microseconds.
        us << t.nsecsElapsed() / 1000;
    }
    return median(us);
}

// The statements of a save and its registration, as the operation runs them.
inline void saveDirectly(Connection& db, const QString& t, const QString& room, const QString& number) {
    // The idents are read before the working table is stamped, because they pick the re_zkasy rows
    // deleted further on.
    const QList<qint64> idents = worktable::idents(db, t);
    // A named lock, with a 30-second timeout, is held from here until after the commit.
    db.select(QStringLiteral("select get_lock(?, 30)"), {database + QStringLiteral(".noclex.cislo_uctu")});
    db.exec(QStringLiteral("start transaction"));
    // The range is the first five characters of the number times 1000, plus 0 to 999: a number
    // 12345007 searches 12345000 to 12345999.
    db.select(
        QStringLiteral("select max(cidok) as posledni From pokladna where cidok between ? and ? for update"),
        {number.left(5).toLongLong() * 1000, number.left(5).toLongLong() * 1000 + 999});
    // This update has no where clause, so every row of the working table gets the bill's fields.
    db.exec(
        QStringLiteral("update ") + t +
            QStringLiteral(" set cislouctu = ?, cisloz = ?, datumuctu = ?, odda = ?, doda = ?, rada2 = 0, "
                           "karta = ?, pokoj = ?, zapokoj = ?"),
        {number, 1, QDateTime::currentDateTime(), QDate::currentDate(), QDate::currentDate(),
         QStringLiteral("N"), room, 0});
    db.exec(QStringLiteral("update ") + t + QStringLiteral(" set datum = ? where datum is null"),
            {QDate::currentDate()});
    QStringList marks;
    QVariantList values{room};
    for (qint64 id : idents) {
        marks << QStringLiteral("?");
        values << id;
    }
    // One placeholder per ident, bound after the room: two idents give "in (?,?)" with the room,
    // the first id and the second id. Only rows still without a bill number are deleted.
    db.exec(QStringLiteral("delete From re_zkasy where pokoj = ? and ident in (") + marks.join(u',') +
                QStringLiteral(") and ((cislouctu is null) or length(cislouctu) = 0)"),
            values);
    worktable::copyRowsToCharges(db, t);
    db.exec(QStringLiteral("update ") + t + QStringLiteral(" set puvodni = ?"), {QStringLiteral("A")});
    db.select(QStringLiteral("select modul from ") + t + QStringLiteral(" order by prac_id desc limit 1"));
    db.exec(QStringLiteral("delete from pokladna where typ = ? and cidok = ?"),
            {QStringLiteral("UB"), number.toLongLong()});
    db.select(QStringLiteral("select sum(celkem) - zaloha as sumau from ") + t);
    db.select(
        QStringLiteral("select max(cidok) as posledni From pokladna where cidok between ? and ? for update"),
        {number.left(5).toLongLong() * 1000, number.left(5).toLongLong() * 1000 + 999});
    db.select(QStringLiteral("select count(*) from pokladna where cidok = ? for update"),
              {number.toLongLong()});
    // The till row has fixed amounts of 100 and a document number of P plus the bill number.
    db.exec(QStringLiteral(
                "insert pokladna (typ, text, pohyb, datum, kc, castka, zkratka, platba, poradovec, cidok, "
                "pokdoklad, rada2, eet) values (?, ?, \"P\", ?, ?, ?, \"\", ?, ?, ?, ?, 0, \"N\")"),
            {QStringLiteral("UB"), QStringLiteral("Ubytování účet: ") + number, QDateTime::currentDateTime(),
             100, 100, QStringLiteral("HOTOVĚ"), number.toLongLong(), number.toLongLong(),
             QStringLiteral("P") + number});
    db.exec(QStringLiteral("commit"));
    db.select(QStringLiteral("select release_lock(?)"), {database + QStringLiteral(".noclex.cislo_uctu")});
    db.select(
        QStringLiteral("select *, sum(celkem) as celk_trzba, sum(celkem_5 - dan_5) as zakl_dan2_sniz1, "
                       "sum(dan_5) as dan2_sniz1, sum(celkem_23 - dan_23) as zakl_dan1, sum(dan_23) as dan1, "
                       "sum(celkem_0) as zakl_nepodl_dph from re_zkasy where cislouctu = ? and isnull(bkp) "
                       "group by cislouctu"),
        {number});
    // The registration runs in a second transaction with fixed fik, pkp and bkp values.
    db.exec(QStringLiteral("start transaction"));
    // The insert is issued through select so that the query comes back and lastInsertId can be
    // read from it.
    QSqlQuery ins = db.select(
        QStringLiteral("insert into eet set idkasa=?, uctenka_cislo=?, fik=?, pkp=?, bkp=?"),
        {QStringLiteral("003"), number, QStringLiteral("f"), QStringLiteral("p"), QStringLiteral("b")});
    db.select(QStringLiteral("select fik, pkp, bkp from eet where id = ?"), {ins.lastInsertId()});
    db.exec(QStringLiteral(
                "update re_zkasy set fik = ?, pkp = ?, bkp = ?, kasa_prov_rez = ? where cislouctu = ?"),
            {QStringLiteral("f"), QStringLiteral("p"), QStringLiteral("b"),
             QStringLiteral("003/11/běžný režim"), number});
    db.exec(
        QStringLiteral(
            "update pokladna set eet = \"A\", fik = ?, pkp = ?, bkp = ?, kasa_prov_rez = ? where cidok = ?"),
        {QStringLiteral("f"), QStringLiteral("p"), QStringLiteral("b"), QStringLiteral("003/11/běžný režim"),
         number.toLongLong()});
    db.exec(QStringLiteral("commit"));
    // The working table is rebuilt from the saved bill's rows and marked as original, as the
    // operation leaves it.
    worktable::drop(db, t);
    db.exec(QStringLiteral("create table ") + t +
                QStringLiteral(" (select * from re_zkasy where cislouctu = ? and cisloz = ?)"),
            {number, QStringLiteral("1")});
    worktable::addOriginalFlag(db, t);
    worktable::markAll(db, t, QStringLiteral("A"));
    worktable::idents(db, t);
}

// The statements of opening a room, as the operation runs them.
inline void openRoomDirectly(Connection& db, const QString& t, const QString& room) {
    // Drops and rebuilds the working table from the room's open charges, adds the flag and key
    // columns, then reads every row and the sum.
    db.exec(QStringLiteral("drop table if exists ") + t);
    db.exec(QStringLiteral("create table ") + t +
                QStringLiteral(" (select * From re_zkasy where pokoj = ?\r\n"
                               "and ((cislouctu is null) or (length(cislouctu) = 0)))"),
            {room});
    db.exec(QStringLiteral("alter table ") + t + QStringLiteral(" add puvodni char(1)"));
    db.exec(QStringLiteral("alter table ") + t +
            QStringLiteral(" add prac_id int not null auto_increment primary key"));
    db.exec(QStringLiteral("update ") + t + QStringLiteral(" set puvodni = ?"), {QStringLiteral("N")});
    QSqlQuery all = db.select(QStringLiteral("select * from ") + t, {}, true);
    // The empty loop fetches every row, so the cost of reading them is part of the measurement.
    while (all.next()) {
    }
    QSqlQuery sum = db.select(QStringLiteral("select sum(celkem) as ccel From ") + t, {}, true);
    sum.next();
}

} // namespace bench
