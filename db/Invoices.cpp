#include "db/Invoices.h"

#include "core/Formats.h"
#include "db/Connection.h"
#include "db/Identifier.h"
#include "db/Transaction.h"

#include <QSqlRecord>
#include <QStringList>

namespace invoices {

namespace {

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

QVariantList customerValues(const Customer& c) {
    return {text(c.ico), text(c.dico), text(c.firma), text(c.fadr1), text(c.fadr2), text(c.postcode), text(c.town)};
}

QVariantList dateValues(const Dates& d, const QString& rada) {
    return {d.due, d.issued, d.supplied, text(rada)};
}

} // namespace

QList<QVariantMap> chargesOfBills(Connection& db, const QList<qint64>& bills) {
    QSqlQuery q = db.select(QStringLiteral("select * from re_zkasy where cislouctu in (") + numberList(bills) +
                                QStringLiteral(") order by cislouctu"),
                            {}, true);
    return rowMaps(q);
}

void dropScratch(Connection& db, const QString& table) {
    db.exec(QStringLiteral("drop table if exists ") + checkedTableName(table));
}

void createScratch(Connection& db, const QString& table) {
    db.exec(QStringLiteral("create table ") + checkedTableName(table) +
            QStringLiteral(" select * from fakt where poradovec = 0"));
}

QString insertHeader(Connection& db, const QString& table, const Customer& c, const Dates& d, const QString& rada) {
    const QString head = QStringLiteral("insert into ") + checkedTableName(table) +
                         QStringLiteral("\r\n(ks, ico, dico, odb1, odb2, odb3, odbpsc, odb4, uhrada,\r\n"
                                        "splatnost, vystaveni, plneni, rada,\r\ntext)\r\nvalues\r\n");
    const QString text = QStringLiteral("Fakturujeme Vám za služby spojené s ubytováním");
    QVariantList values{QStringLiteral("0308")};
    values << customerValues(c) << QStringLiteral("PŘEVOD") << dateValues(d, rada) << text;
    db.exec(head + QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?,\r\n?, ?, ?, ?,\r\n?)"), values);
    // The record shows the statement with its values in place.
    QStringList shown;
    for (const QVariant& v : values)
        shown << db.quote(v.metaType().id() == QMetaType::QDate ? formats::sqlDate(v.toDate()) : v.toString());
    return head + u'(' + shown.join(QStringLiteral(", ")) + u')';
}

void insertLine(Connection& db, const QString& table, const Customer& c, const Dates& d, const QString& rada,
                const QString& lineText, double base, int rate, double vat) {
    QVariantList values{QStringLiteral("0308"), text(c.objed)};
    values << customerValues(c) << QStringLiteral("PŘEVOD") << dateValues(d, rada) << invoices::text(lineText) << base
           << rate << vat;
    db.exec(QStringLiteral("insert into ") + checkedTableName(table) +
                QStringLiteral("\r\n(ks, objednavka, ico, dico, odb1, odb2, odb3, odbpsc, odb4, uhrada,\r\n"
                               "splatnost, vystaveni, plneni, rada, \r\ntext, celkem, dan, dph)\r\nvalues\r\n"
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?,\r\n?, ?, ?, ?,\r\n?, ?, ?, ?)"),
            values);
}

void markInvoiced(Connection& db, const QList<qint64>& bills, const QString& cfakt, qint64 poradovec) {
    Transaction t(db);
    // The bills are found by number as a read (an open charge's empty
    // number only warns there); the update then goes by the rows' keys, so
    // a strict server has nothing to refuse.
    QSqlQuery q = db.select(QStringLiteral("select ident from re_zkasy where cislouctu in (") + numberList(bills) +
                                QStringLiteral(") for update"),
                            {}, true);
    QStringList idents;
    while (q.next())
        idents << QString::number(q.value(0).toLongLong());
    if (!idents.isEmpty())
        db.exec(QStringLiteral("update re_zkasy set cfakt=?, poradovec=?\r\nwhere ident in (") + idents.join(u',') +
                    u')',
                {cfakt, poradovec});
    db.exec(QStringLiteral("delete from pokladna\r\nwhere typ = \"UB\" and poradovec in (") + numberList(bills) + u')');
    t.commit();
}

} // namespace invoices
