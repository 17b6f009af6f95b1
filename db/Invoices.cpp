/*
 * Runs the statements that move bills into an invoice. chargesOfBills reads the bills' rows, and
 * snapshotOf reduces them to the compared columns, keyed by ident. The scratch table is dropped,
 * then created from fakt's columns and filled with one header row and the line rows. markInvoiced
 * then rechecks the locked rows against the snapshot in one transaction before it marks them and
 * deletes their journal rows. After a lost answer, carryInvoice tells whether that marking
 * happened.
 */
#include "db/Invoices.h"

#include "core/Formats.h"
#include "db/Connection.h"
#include "db/Identifier.h"
#include "db/Transaction.h"

#include <QSqlRecord>
#include <QStringList>

namespace invoices {

namespace {

// Builds an in list as text; for example {123, 456} gives 123,456.
QString numberList(const QList<qint64>& bills) {
    QStringList n;
    for (qint64 b : bills)
        n << QString::number(b); // whole numbers: nothing else can stand here
    return n.join(u',');
}

// The scratch table's text columns take no NULL: an empty text is "".
QString text(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

// Seven values in the order of the customer columns of both inserts: ico and dico, then firma,
// fadr1, fadr2, postcode and town for odb1, odb2, odb3, odbpsc and odb4.
QVariantList customerValues(const Customer& c) {
    return {text(c.ico),   text(c.dico),     text(c.firma), text(c.fadr1),
            text(c.fadr2), text(c.postcode), text(c.town)};
}

// The due, issued and supplied dates fill splatnost, vystaveni and plneni, and the series fills
// rada. The dates stay QDate, which lets insertHeader tell them apart by type when it quotes them.
QVariantList dateValues(const Dates& d, const QString& rada) {
    return {d.due, d.issued, d.supplied, text(rada)};
}

// What marking compares: the bill, whether it is invoiced, what made the
// invoice's lines and, on every row, what could make it the customer row.
const QStringList kCompared{
    QStringLiteral("cislouctu"), QStringLiteral("cfakt"),     QStringLiteral("poradovec"),
    QStringLiteral("text"),      QStringLiteral("celkem"),    QStringLiteral("celkem_5"),
    QStringLiteral("dan_5"),     QStringLiteral("celkem_23"), QStringLiteral("dan_23"),
    QStringLiteral("celkem_0"),  QStringLiteral("ico"),       QStringLiteral("dico"),
    QStringLiteral("firma"),     QStringLiteral("fadr1"),     QStringLiteral("fadr2"),
    QStringLiteral("fadr3"),     QStringLiteral("objed"),
};

} // namespace

QList<QVariantMap> chargesOfBills(Connection& db, const QList<qint64>& bills) {
    QSqlQuery q = db.select(QStringLiteral("select * from re_zkasy where cislouctu in (") +
                                numberList(bills) + QStringLiteral(") order by cislouctu, ident"),
                            {}, true);
    return rowMaps(q);
}

void dropScratch(Connection& db, const QString& table) {
    db.exec(QStringLiteral("drop table if exists ") + checkedTableName(table));
}

void createScratch(Connection& db, const QString& table) {
    // The scratch table takes fakt's columns, together with any fakt rows whose poradovec is 0.
    db.exec(QStringLiteral("create table ") + checkedTableName(table) +
            QStringLiteral(" select * from fakt where poradovec = 0"));
}

QString insertHeader(Connection& db, const QString& table, const Customer& c, const Dates& d,
                     const QString& rada) {
    const QString head = QStringLiteral("insert into ") + checkedTableName(table) +
                         QStringLiteral("\r\n(ks, ico, dico, odb1, odb2, odb3, odbpsc, odb4, uhrada,\r\n"
                                        "splatnost, vystaveni, plneni, rada,\r\ntext)\r\nvalues\r\n");
    const QString text = QStringLiteral("Fakturujeme Vám za služby spojené s ubytováním");
    // Fourteen values for the fourteen markers: ks, seven customer values, uhrada, three dates,
    // rada and the text.
    QVariantList values{QStringLiteral("0308")};
    values << customerValues(c) << QStringLiteral("PŘEVOD") << dateValues(d, rada) << text;
    db.exec(head + QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?,\r\n?, ?, ?, ?,\r\n?)"), values);
    // The record shows the statement with its values in place.
    QStringList shown;
    // Dates are quoted in SQL date form and every other value as its text. The returned text is
    // only a record; the statement that ran used the bound values.
    for (const QVariant& v : values)
        shown << db.quote(v.metaType().id() == QMetaType::QDate ? formats::sqlDate(v.toDate())
                                                                : v.toString());
    return head + u'(' + shown.join(QStringLiteral(", ")) + u')';
}

void insertLine(Connection& db, const QString& table, const Customer& c, const Dates& d, const QString& rada,
                const QString& lineText, double base, int rate, double vat) {
    // Eighteen values in column order: ks, objed as objednavka, seven customer values, uhrada,
    // three dates, rada, the line text, and then base, rate and vat as celkem, dan and dph.
    QVariantList values{QStringLiteral("0308"), text(c.objed)};
    values << customerValues(c) << QStringLiteral("PŘEVOD") << dateValues(d, rada) << invoices::text(lineText)
           << base << rate << vat;
    db.exec(QStringLiteral("insert into ") + checkedTableName(table) +
                QStringLiteral("\r\n(ks, objednavka, ico, dico, odb1, odb2, odb3, odbpsc, odb4, uhrada,\r\n"
                               "splatnost, vystaveni, plneni, rada, \r\ntext, celkem, dan, dph)\r\nvalues\r\n"
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?,\r\n?, ?, ?, ?,\r\n?, ?, ?, ?)"),
            values);
}

// Each charge is keyed by its ident, with its values in kCompared order, so two snapshots compare
// column by column.
Snapshot snapshotOf(const QList<QVariantMap>& charges) {
    Snapshot snapshot;
    for (const QVariantMap& row : charges) {
        ReadCharge c;
        c.bill = row.value(QStringLiteral("cislouctu")).toString();
        for (const QString& column : kCompared)
            c.values << row.value(column).toString(); // NULL and empty alike: neither is a value
        snapshot.insert(row.value(QStringLiteral("ident")).toLongLong(), c);
    }
    return snapshot;
}

Marking markInvoiced(Connection& db, const QList<qint64>& bills, const Snapshot& read, const QString& cfakt,
                     qint64 poradovec) {
    // The bills as the charges store them, each once. This is the text of cislouctu (for example
    // "00123"), and the locking select below binds it as text.
    QStringList billTexts;
    for (const ReadCharge& c : read)
        if (!billTexts.contains(c.bill))
            billTexts << c.bill;
    // Nothing was read, so there is nothing to mark; the first requested bill, if there is one, is
    // reported as changed.
    if (billTexts.isEmpty())
        return {false, bills.isEmpty() ? QString() : QString::number(bills.first())};
    // Each early return below comes before any change and before commit.
    Transaction t(db);
    // By the bill numbers exactly as stored, so the index finds the rows and
    // the lock covers them and the place of any new one, and nothing else.
    QStringList marks;
    QVariantList values;
    for (const QString& bill : billTexts) {
        marks << QStringLiteral("?");
        values << bill;
    }
    // Locks the stored rows of the same bills and reads the same columns as the snapshot, so
    // snapshotOf produces values that compare with those read.
    QSqlQuery q = db.select(QStringLiteral("select ident, ") + kCompared.join(QStringLiteral(", ")) +
                                QStringLiteral(" from re_zkasy where cislouctu in (") +
                                marks.join(QStringLiteral(", ")) + QStringLiteral(") for update"),
                            values, true);
    const Snapshot now = snapshotOf(rowMaps(q));
    // Every charge read must still exist with the same bill and the same compared values. A charge
    // invoiced since then differs in cfakt or poradovec.
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        const auto stored = now.constFind(it.key());
        if (stored == now.cend() || stored->bill != it->bill || stored->values != it->values)
            return {false, it->bill};
    }
    // A stored row that was not read is a charge added to one of the bills since the read.
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!read.contains(it.key()))
            return {false, it->bill};
    QStringList idents;
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        idents << QString::number(it.key());
    // Marks only the idents read; the checks above showed these are exactly the bills' rows now.
    db.exec(QStringLiteral("update re_zkasy set cfakt=?, poradovec=?\r\nwhere ident in (") +
                idents.join(u',') + u')',
            {cfakt, poradovec});
    // Other modules number their documents from the journal too: the bill's
    // row is the one of its number and the hotel bill's type.
    db.exec(QStringLiteral("delete from pokladna\r\nwhere typ = \"UB\" and cidok in (") + numberList(bills) +
            u')');
    t.commit();
    return {true, QString()};
}

// Counts the charges read that now carry this invoice and its poradovec. For example, three read
// and three counted gives true, while two counted gives false. When nothing was read, it returns
// false without a query.
bool carryInvoice(Connection& db, const Snapshot& read, const QString& cfakt, qint64 poradovec) {
    if (read.isEmpty())
        return false;
    QStringList idents;
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        idents << QString::number(it.key());
    QSqlQuery q = db.select(QStringLiteral("select count(*) from re_zkasy where ident in (") +
                                idents.join(u',') + QStringLiteral(") and cfakt = ? and poradovec = ?"),
                            {cfakt, poradovec}, true);
    return q.next() && q.value(0).toLongLong() == read.size();
}

} // namespace invoices
