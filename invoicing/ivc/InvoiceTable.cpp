/*
 * Reads the scratch table into an Invoice and keeps issued invoices in `fakt` under a sequence
 * number. readTable finds the needed columns by name, reads every row, and splits the rows into
 * one header and the lines, throwing Failure with an exit code when the table cannot be read or
 * holds no invoice. store numbers and writes an invoice in one sequence: take the per-database
 * server lock, compute the greatest `poradovec` plus one inside a transaction, insert the header
 * and the lines, commit, then release the lock. remove deletes every row of one sequence number.
 */
#include "invoicing/ivc/InvoiceTable.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identifier.h"
#include "db/NamedLock.h"
#include "db/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace ivc {

namespace {

// How long a run waits for another one that is numbering its invoice.
constexpr int kNumberingWaitSeconds = 30;

// The lock name starts with the database name, so runs on different databases do not wait for each
// other.
QString lockName(const Connection& db) {
    return db.settings().database + QStringLiteral(".noclex.ivc.poradovec");
}

// The columns of a row as `fakt` has them; the header row has no amounts.
QVariantList values(const Row& r, qint64 sequence) {
    // An invalid date is bound as a null QDate variant, so the column gets NULL rather than an
    // invalid date.
    auto date = [](const QDate& d) {
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    };
    // The order of these values must match the column list of the insert statement.
    return {sequence,
            r.rada,
            r.ks,
            r.objednavka,
            r.ico,
            r.dico,
            r.odb1,
            r.odb2,
            r.odb3,
            r.odb4,
            r.odbpsc,
            r.uhrada,
            date(r.splatnost),
            date(r.vystaveni),
            date(r.plneni),
            r.text,
            r.celkem,
            r.dan,
            r.dph};
}

void insert(Connection& db, const Row& r, qint64 sequence) {
    db.exec(QStringLiteral(
                "insert into fakt (poradovec, rada, ks, objednavka, ico, dico, odb1, odb2, odb3, odb4, "
                "odbpsc, uhrada, splatnost, vystaveni, plneni, text, celkem, dan, dph) values "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values(r, sequence));
}

QString storeFailure(const QString& reason) {
    return QStringLiteral("Fakturu nelze uložit do tabulky faktur: ") + reason;
}

} // namespace

Invoice readTable(Connection& db, const QString& table, int* rowsRead) {
    Invoice inv;
    inv.table = table;
    static const QStringList columns{
        QStringLiteral("ks"),        QStringLiteral("objednavka"), QStringLiteral("ico"),
        QStringLiteral("dico"),      QStringLiteral("odb1"),       QStringLiteral("odb2"),
        QStringLiteral("odb3"),      QStringLiteral("odb4"),       QStringLiteral("odbpsc"),
        QStringLiteral("uhrada"),    QStringLiteral("rada"),       QStringLiteral("text"),
        QStringLiteral("splatnost"), QStringLiteral("vystaveni"),  QStringLiteral("plneni"),
        QStringLiteral("celkem"),    QStringLiteral("dan"),        QStringLiteral("dph"),
    };
    QSqlQuery q;
    try {
        // The table name is passed through checkedTableName before it is put into the statement
        // text.
        q = db.select(QStringLiteral("select * from ") + checkedTableName(table), {}, true);
    } catch (const DbError& e) {
        // Error code 1146 gets the message that the table does not exist; any other database error
        // gets the server's message. Both end with ExitNoTable.
        if (e.code() == 1146)
            throw Failure{ExitNoTable, QStringLiteral("Tabulka faktury %1 v databázi %2 neexistuje.")
                                           .arg(table, db.settings().database)};
        throw Failure{ExitNoTable,
                      QStringLiteral("Tabulku faktury %1 nelze přečíst: %2").arg(table, e.message())};
    }
    const QSqlRecord record = q.record();
    QList<int> at;
    // Positions are looked up by name, so the table's column order does not matter and extra
    // columns are ignored; one missing column ends the run with ExitNoInvoice.
    for (const QString& c : columns) {
        const int i = record.indexOf(c);
        if (i < 0)
            throw Failure{
                ExitNoInvoice,
                QStringLiteral("Tabulka %1 neobsahuje fakturu: chybí v ní sloupec %2.").arg(table, c)};
        at.append(i);
    }
    QList<Row> rows;
    while (q.next()) {
        auto text = [&](int k) { return q.value(at[k]).toString(); };
        Row r;
        r.ks = text(0);
        r.objednavka = text(1);
        r.ico = text(2);
        r.dico = text(3);
        r.odb1 = text(4);
        r.odb2 = text(5);
        r.odb3 = text(6);
        r.odb4 = text(7);
        r.odbpsc = text(8);
        r.uhrada = text(9);
        r.rada = text(10);
        r.text = text(11);
        r.splatnost = q.value(at[12]).toDate();
        r.vystaveni = q.value(at[13]).toDate();
        r.plneni = q.value(at[14]).toDate();
        r.celkem = q.value(at[15]).toDouble(); // NULL reads as 0
        r.dan = q.value(at[16]).toInt();
        r.dph = q.value(at[17]).toDouble();
        rows.append(r);
    }
    *rowsRead = int(rows.size());

    // A row is the header when celkem, dan and dph are all zero. For example, three rows of which
    // one has no amounts give the header and two lines; a zero-priced line also counts as a header
    // and makes the table fail with more than one header.
    int headers = 0;
    for (const Row& r : rows) {
        if (r.hasAmounts()) {
            inv.lines.append(r);
        } else {
            if (headers == 0)
                inv.header = r;
            ++headers;
        }
    }
    if (headers == 0)
        throw Failure{ExitNoInvoice,
                      QStringLiteral("Tabulka %1 neobsahuje fakturu: chybí v ní řádek hlavičky "
                                     "(řádek bez částek).")
                          .arg(table)};
    if (headers > 1)
        throw Failure{ExitNoInvoice,
                      QStringLiteral("Tabulka %1 neobsahuje fakturu: řádků bez částek je v ní %2, "
                                     "hlavička smí být jen jedna.")
                          .arg(table)
                          .arg(headers)};
    if (inv.lines.isEmpty())
        throw Failure{ExitNoInvoice,
                      QStringLiteral("Tabulka %1 neobsahuje fakturu: nemá žádnou položku.").arg(table)};
    return inv;
}

qint64 nextSequence(Connection& db) {
    // coalesce makes an empty `fakt` start at 1; a greatest `poradovec` of 41 gives 42. This only
    // reads: it takes no lock, so only store's lock keeps two runs from computing the same number.
    QSqlQuery q = db.select(QStringLiteral("select coalesce(max(poradovec), 0) + 1 from fakt"), {}, true);
    return q.next() ? q.value(0).toLongLong() : 1;
}

qint64 store(Connection& db, const Invoice& inv) {
    try {
        // Waits up to kNumberingWaitSeconds for the lock; a run still holding it then ends this
        // one with ExitNotWritten before anything is inserted.
        if (!namedlock::take(db, lockName(db), kNumberingWaitSeconds))
            throw Failure{
                ExitNotWritten,
                storeFailure(QStringLiteral("číslování faktur drží jiné spuštění programu déle než %1 s.")
                                 .arg(kNumberingWaitSeconds))};
        qint64 sequence = 0;
        try {
            Transaction t(db);
            sequence = nextSequence(db);
            insert(db, inv.header, sequence);
            for (const Row& line : inv.lines)
                insert(db, line, sequence);
            t.commit();
        } catch (...) {
            namedlock::release(db, lockName(db));
            throw;
        }
        // The release comes after the commit, so the next run to get the lock sees this invoice's
        // rows when it computes its own number.
        namedlock::release(db, lockName(db));
        return sequence;
    } catch (const DbError& e) {
        throw Failure{ExitNotWritten, storeFailure(e.message())};
    }
}

void remove(Connection& db, qint64 sequence) {
    // Deletes the header and every line stored under the sequence number.
    db.exec(QStringLiteral("delete from fakt where poradovec = ?"), {sequence});
}

} // namespace ivc
