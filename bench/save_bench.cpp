// Saving bills on the benchmark database: one 50-charge bill (with the
// fiscal library's test double) against the same statements run directly,
// and two workstations saving bills at the same time. The bills it makes
// are removed again, so the database stays as generated.
//
//   save_bench [database] [bills per workstation]
#include "app/Workstation.h"
#include "db/DbError.h"
#include "db/WorkTable.h"
#include "eet/Registration.h"
#include "platform/Clock.h"
#include "platform/ModalRunner.h"
#include "settlement/Save.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "workspace/Opening.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

QString database;

struct Station {
    ScriptedPrompter prompter;
    QtModalRunner modal;
    FakeSystemInfo system;
    SystemClock clock;
    Workstation ws{QDir::currentPath(), QStringLiteral("trask"), Seams{prompter, modal, system, clock, nullptr}};
    explicit Station(const QString& table) {
        ConnectionSettings s = testdb::settings();
        s.database = database;
        QString error;
        if (!ws.mshotel.open(s, &error))
            qFatal("cannot connect: %s", qPrintable(error));
        ws.bill.pracTab = table;
    }
};

// Copies the open charges of a room of the decade as the open charges of a
// room of our own.
void chargesFor(Connection& db, const QString& from, const QString& room) {
    QStringList columns = worktable::chargeColumns(db);
    columns.removeAll(QStringLiteral("ident"));
    QStringList picked = columns;
    picked[picked.indexOf(QStringLiteral("pokoj"))] = QStringLiteral("? as pokoj");
    const QString select = picked.join(u',');
    db.exec(QStringLiteral("insert into re_zkasy (") + columns.join(u',') + QStringLiteral(") select ") + select +
                QStringLiteral(" from re_zkasy where pokoj = ? and cislouctu = ''"),
            {room, from});
}

void removeBenchRows(Connection& db) {
    db.exec(QStringLiteral("delete p from pokladna p join re_zkasy r on p.cidok = r.cislouctu where r.pokoj like 'BENCH%'"));
    db.exec(QStringLiteral("delete e from eet e join re_zkasy r on e.uctenka_cislo = r.cislouctu where r.pokoj like 'BENCH%'"));
    db.exec(QStringLiteral("delete from re_zkasy where pokoj like 'BENCH%'"));
}

double median(QList<qint64> us) {
    std::sort(us.begin(), us.end());
    return us[us.size() / 2] / 1000.0;
}

// The statements of a save and its registration, as the operation runs them.
void saveDirectly(Connection& db, const QString& t, const QString& room, const QString& number) {
    const QList<qint64> idents = worktable::idents(db, t);
    db.select(QStringLiteral("select get_lock(?, 30)"), {database + QStringLiteral(".noclex.cislo_uctu")});
    db.exec(QStringLiteral("start transaction"));
    db.select(QStringLiteral("select max(cidok) as posledni From pokladna where cidok between ? and ? for update"),
              {number.left(5).toLongLong() * 1000, number.left(5).toLongLong() * 1000 + 999});
    db.exec(QStringLiteral("update ") + t +
                QStringLiteral(" set cislouctu = ?, cisloz = ?, datumuctu = ?, odda = ?, doda = ?, rada2 = 0, "
                               "karta = ?, pokoj = ?, zapokoj = ?"),
            {number, 1, QDateTime::currentDateTime(), QDate::currentDate(), QDate::currentDate(),
             QStringLiteral("N"), room, 0});
    db.exec(QStringLiteral("update ") + t + QStringLiteral(" set datum = ? where datum is null"), {QDate::currentDate()});
    QStringList marks;
    QVariantList values{room};
    for (qint64 id : idents) {
        marks << QStringLiteral("?");
        values << id;
    }
    db.exec(QStringLiteral("delete From re_zkasy where pokoj = ? and ident in (") + marks.join(u',') +
                QStringLiteral(") and ((cislouctu is null) or length(cislouctu) = 0)"),
            values);
    worktable::copyRowsToCharges(db, t);
    db.exec(QStringLiteral("update ") + t + QStringLiteral(" set puvodni = ?"), {QStringLiteral("A")});
    db.select(QStringLiteral("select modul from ") + t + QStringLiteral(" order by prac_id desc limit 1"));
    db.exec(QStringLiteral("delete from pokladna where typ = ? and cidok = ?"), {QStringLiteral("UB"), number.toLongLong()});
    db.select(QStringLiteral("select sum(celkem) - zaloha as sumau from ") + t);
    db.select(QStringLiteral("select max(cidok) as posledni From pokladna where cidok between ? and ? for update"),
              {number.left(5).toLongLong() * 1000, number.left(5).toLongLong() * 1000 + 999});
    db.select(QStringLiteral("select count(*) from pokladna where cidok = ? for update"), {number.toLongLong()});
    db.exec(QStringLiteral("insert pokladna (typ, text, pohyb, datum, kc, castka, zkratka, platba, poradovec, cidok, "
                           "pokdoklad, rada2, eet) values (?, ?, \"P\", ?, ?, ?, \"\", ?, ?, ?, ?, 0, \"N\")"),
            {QStringLiteral("UB"), QStringLiteral("Ubytování účet: ") + number, QDateTime::currentDateTime(), 100, 100,
             QStringLiteral("HOTOVĚ"), number.toLongLong(), number.toLongLong(), QStringLiteral("P") + number});
    db.exec(QStringLiteral("commit"));
    db.select(QStringLiteral("select release_lock(?)"), {database + QStringLiteral(".noclex.cislo_uctu")});
    db.select(QStringLiteral("select *, sum(celkem) as celk_trzba, sum(celkem_5 - dan_5) as zakl_dan2_sniz1, "
                             "sum(dan_5) as dan2_sniz1, sum(celkem_23 - dan_23) as zakl_dan1, sum(dan_23) as dan1, "
                             "sum(celkem_0) as zakl_nepodl_dph from re_zkasy where cislouctu = ? and isnull(bkp) "
                             "group by cislouctu"),
              {number});
    db.exec(QStringLiteral("start transaction"));
    QSqlQuery ins = db.select(QStringLiteral("insert into eet set idkasa=?, uctenka_cislo=?, fik=?, pkp=?, bkp=?"),
                              {QStringLiteral("003"), number, QStringLiteral("f"), QStringLiteral("p"), QStringLiteral("b")});
    db.select(QStringLiteral("select fik, pkp, bkp from eet where id = ?"), {ins.lastInsertId()});
    db.exec(QStringLiteral("update re_zkasy set fik = ?, pkp = ?, bkp = ?, kasa_prov_rez = ? where cislouctu = ?"),
            {QStringLiteral("f"), QStringLiteral("p"), QStringLiteral("b"), QStringLiteral("003/11/běžný režim"), number});
    db.exec(QStringLiteral("update pokladna set eet = \"A\", fik = ?, pkp = ?, bkp = ?, kasa_prov_rez = ? where cidok = ?"),
            {QStringLiteral("f"), QStringLiteral("p"), QStringLiteral("b"), QStringLiteral("003/11/běžný režim"),
             number.toLongLong()});
    db.exec(QStringLiteral("commit"));
    worktable::drop(db, t);
    db.exec(QStringLiteral("create table ") + t + QStringLiteral(" (select * from re_zkasy where cislouctu = ? and cisloz = ?)"),
            {number, QStringLiteral("1")});
    worktable::addOriginalFlag(db, t);
    worktable::markAll(db, t, QStringLiteral("A"));
    worktable::idents(db, t);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    database = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("hotel_bench");
    const int perStation = argc > 2 ? std::atoi(argv[2]) : 500;

    Station one(QStringLiteral("BENCH00"));
    Workstation& ws = one.ws;
    removeBenchRows(ws.mshotel);
    if (!ws.eetLib.load(QStringLiteral(EET_DOUBLE_DIR)))
        qFatal("test double not found");
    QList<qint64> operation, direct;
    for (int run = 0; run < 7; ++run) {
        const QString room = QStringLiteral("BENCH%1").arg(run);
        chargesFor(ws.mshotel, QStringLiteral("150"), room);
        workspace::openRoom(ws, room, QDate::currentDate());
        const settlement::SaveRequest request{false, QDate::currentDate(), QDate::currentDate(), QString(),
                                              QDateTime::currentDateTime()};
        const settlement::Prepared bill = *settlement::prepare(ws, request);
        QElapsedTimer t;
        t.start();
        settlement::save(ws, bill, request, fiscal::directSender(ws));
        operation << t.nsecsElapsed() / 1000;

        const QString other = QStringLiteral("BENCHD%1").arg(run);
        chargesFor(ws.mshotel, QStringLiteral("150"), other);
        workspace::openRoom(ws, other, QDate::currentDate());
        const QString number = QString::number(settlement::nextBillNumber(ws.mshotel, QDate::currentDate()));
        t.restart();
        saveDirectly(ws.mshotel, ws.bill.pracTab, other, number);
        direct << t.nsecsElapsed() / 1000;
    }
    std::printf("save a 50-charge bill with registration (test double): %.1f ms; its statements alone: %.1f ms; "
                "ratio %.2f\n",
                median(operation), median(direct), median(operation) / median(direct));
    removeBenchRows(ws.mshotel);

    // Two workstations, each saving its own rooms' bills of ten charges.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < perStation; ++i)
            ws.mshotel.exec(QStringLiteral("insert into re_zkasy (pokoj, typ, text, celkem, cislouctu, cisloz, modul) "
                                           "select ?, 'R', 'Oběd', 100, '', 1, 'HOTEL' from seq_1_to_10"),
                            {QStringLiteral("BENCH%1-%2").arg(s).arg(i)});
    std::atomic<int> failures{0};
    auto station = [&](int s) {
        Station st(QStringLiteral("BENCH%1").arg(s + 10));
        for (int i = 0; i < perStation; ++i) {
            try {
                workspace::openRoom(st.ws, QStringLiteral("BENCH%1-%2").arg(s).arg(i), QDate::currentDate());
                const settlement::SaveRequest request{false, {}, {}, QString(), QDateTime::currentDateTime()};
                settlement::save(st.ws, *settlement::prepare(st.ws, request), request, fiscal::directSender(st.ws));
            } catch (const DbError& e) {
                std::fprintf(stderr, "station %d: %s\n", s, qPrintable(e.message()));
                ++failures;
            } catch (const InputError& e) {
                std::fprintf(stderr, "station %d: %s\n", s, qPrintable(e.text()));
                ++failures;
            }
        }
        worktable::drop(st.ws.mshotel, st.ws.bill.pracTab);
    };
    QElapsedTimer wall;
    wall.start();
    std::unique_ptr<QThread> a(QThread::create(station, 0)), b(QThread::create(station, 1));
    a->start();
    b->start();
    a->wait();
    b->wait();
    const double seconds = wall.elapsed() / 1000.0;
    QSqlQuery check = ws.mshotel.select(
        QStringLiteral("select count(distinct r.cislouctu), count(distinct p.cidok), count(*) from re_zkasy r "
                       "join pokladna p on p.cidok = r.cislouctu where r.pokoj like 'BENCH%-%'"));
    check.next();
    std::printf("two workstations, %d bills each at the same time: %.1f s (%.1f ms a bill); %d bills with %d "
                "journal numbers and %d charges saved, %d failures\n",
                perStation, seconds, seconds * 1000 / (2 * perStation), check.value(0).toInt(),
                check.value(1).toInt(), check.value(2).toInt(), failures.load());
    removeBenchRows(ws.mshotel);
    worktable::drop(ws.mshotel, ws.bill.pracTab);
    return failures == 0 ? 0 : 1;
}
