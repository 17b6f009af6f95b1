// The invoices against the charges marked as invoiced.
#include "tests/clerkday/Invariants.h"
#include "tests/clerkday/Ledger.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace clerkday {

namespace {

qint64 cents(const QVariant& v) {
    // Whole cents, so base and VAT compare exactly between charges and invoice rows.
    return std::llround(v.toDouble() * 100);
}

QString line(const QString& text, qint64 base, int rate, qint64 vat) {
    // Charges and invoice rows are both turned into this one text form, so matching a line is a
    // plain string comparison.
    return QStringLiteral("\"%1\" %2 at %3 % VAT %4").arg(text).arg(base).arg(rate).arg(vat);
}

// The invoice lines a charge makes: one per non-zero part.
QStringList linesOf(const QVariantMap& r) {
    QStringList lines;
    const QString text = r.value(QStringLiteral("text")).toString();
    const qint64 c5 = cents(r.value(QStringLiteral("celkem_5"))),
                 d5 = cents(r.value(QStringLiteral("dan_5")));
    const qint64 c23 = cents(r.value(QStringLiteral("celkem_23"))),
                 d23 = cents(r.value(QStringLiteral("dan_23")));
    const qint64 c0 = cents(r.value(QStringLiteral("celkem_0")));
    // The base is the gross part less its VAT: celkem_5 115.00 with dan_5 15.00 gives base 10000
    // and VAT 1500 at rate 15. The zero part carries no VAT.
    if (c5 != 0)
        lines.append(line(text, c5 - d5, 15, d5));
    if (c23 != 0)
        lines.append(line(text, c23 - d23, 21, d23));
    if (c0 != 0)
        lines.append(line(text, c0, 0, 0));
    return lines;
}

// What one side has that the other lacks, each line as often as it is over.
QStringList over(QStringList a, const QStringList& b) {
    for (const QString& l : b)
        a.removeOne(l);
    return a;
}

// An invoiced bill as it must stay: every row's money, text and marks.
QString billState(const QList<const QVariantMap*>& rows) {
    QStringList parts;
    for (const QVariantMap* r : rows) {
        QStringList fields;
        for (const char* f :
             {"ident", "uctenka", "typ", "text", "celkem", "celkem_5", "dan_5", "celkem_23", "dan_23",
              "celkem_0", "pokoj", "cisloz", "datumuctu", "karta", "cfakt", "poradovec"})
            fields.append(r->value(QLatin1String(f)).toString());
        parts.append(fields.join(u','));
    }
    // Rows are sorted as text, so the same bill read back in another row order yields the same
    // state.
    parts.sort();
    return parts.join(QStringLiteral("; "));
}

} // namespace

QList<Violation> checkInvoices(const Books& books, const Ledger& ledger,
                               QMap<QString, QString>* invoicedSeen) {
    QList<Violation> found;
    QMap<QString, QStringList> marked, invoiced; // poradovec → lines
    QMap<QString, QList<const QVariantMap*>> bills;
    for (const QVariantMap& r : books.charges) {
        const QString bill = r.value(QStringLiteral("cislouctu")).toString();
        if (!bill.isEmpty())
            bills[bill].append(&r);
        // The lines a bill's charges make are collected under the invoice number as decimal text,
        // which is how they are looked up against the invoice rows' poradovec.
        const qint64 p = r.value(QStringLiteral("poradovec")).toLongLong();
        if (p != 0)
            marked[QString::number(p)] += linesOf(r);
    }
    for (const QVariantMap& f : books.invoiceRows) {
        const qint64 base = cents(f.value(QStringLiteral("celkem"))),
                     vat = cents(f.value(QStringLiteral("dph")));
        const int rate = f.value(QStringLiteral("dan")).toInt();
        // A row whose base, VAT and rate are all zero is taken as the header and left out of the
        // comparison.
        if (base != 0 || vat != 0 || rate != 0) // the header row has no amounts
            invoiced[f.value(QStringLiteral("poradovec")).toString()].append(
                line(f.value(QStringLiteral("text")).toString(), base, rate, vat));
    }
    for (auto it = marked.cbegin(); it != marked.cend(); ++it) {
        // The difference is taken both ways, so a line missing from the invoice and a line the
        // invoice has in excess are each reported.
        const QStringList missing = over(it.value(), invoiced.value(it.key()));
        const QStringList extra = over(invoiced.value(it.key()), it.value());
        if (!missing.isEmpty() || !extra.isEmpty())
            found.append(
                {kInvoices,
                 QStringLiteral("invoice %1: marked charges not on it: [%2]; its lines no marked "
                                "charge makes: [%3]")
                     .arg(it.key(), missing.join(QStringLiteral("; ")), extra.join(QStringLiteral("; "))),
                 QStringLiteral("lines of ") + it.key()});
    }
    // An invoice no charge is marked with: the clerk must have been told.
    QMap<QString, QString> transferOf;
    QMap<QString, QStringList> markedIn; // bill → invoices its transfers reported marked
    // When several transfers name one invoice, the last one read decides the text kept for it.
    for (const Ledger::Transfer& t : ledger.transfers()) {
        if (!t.poradovec.isEmpty())
            transferOf[t.poradovec] = t.outcome + QStringLiteral(" (") + t.who + QStringLiteral(")");
        if (t.outcome == QStringLiteral("marked"))
            for (const QString& b : t.bills)
                markedIn[b].append(t.poradovec + u'/' + t.cfakt);
    }
    for (auto it = invoiced.cbegin(); it != invoiced.cend(); ++it) {
        if (marked.contains(it.key()))
            continue;
        const QString how = transferOf.value(it.key());
        // An unmarked invoice is a fault only when no transfer names it or its transfer says
        // "marked". Any other outcome is accepted.
        if (how.isEmpty() || how.startsWith(QStringLiteral("marked")))
            found.append(
                {kInvoices,
                 QStringLiteral("invoice %1 (%2 lines) has no charge marked with it; its transfer: %3")
                     .arg(it.key())
                     .arg(it.value().size())
                     .arg(how.isEmpty() ? QStringLiteral("none known") : how)});
    }
    // A bill named in two "marked" transfers is reported even if the stored marks agree.
    for (auto it = markedIn.cbegin(); it != markedIn.cend(); ++it)
        if (it.value().size() > 1)
            found.append({kInvoices, QStringLiteral("bill %1 reported marked in %2 invoices: %3")
                                         .arg(it.key())
                                         .arg(it.value().size())
                                         .arg(it.value().join(QStringLiteral(", ")))});
    for (auto it = bills.cbegin(); it != bills.cend(); ++it) {
        QSet<QString> marks;
        for (const QVariantMap* r : it.value())
            marks.insert(QString::number(r->value(QStringLiteral("poradovec")).toLongLong()) + u'/' +
                         r->value(QStringLiteral("cfakt")).toString());
        const bool anyInvoiced =
            std::any_of(it.value().cbegin(), it.value().cend(), [](const QVariantMap* r) {
                return r->value(QStringLiteral("poradovec")).toLongLong() != 0;
            });
        if (marks.size() > 1) {
            QStringList list(marks.cbegin(), marks.cend());
            list.sort();
            found.append({kInvoices,
                          QStringLiteral("bill %1 is marked partly or with several invoices: %2")
                              .arg(it.key(), list.join(QStringLiteral(", "))),
                          QStringLiteral("partly ") + it.key()});
        }
        if (!anyInvoiced)
            continue;
        // invoicedSeen must not be null, and the caller keeps it between calls. The first state
        // seen of an invoiced bill is stored, and each later call compares against it.
        const QString now = billState(it.value());
        const auto seen = invoicedSeen->constFind(it.key());
        if (seen == invoicedSeen->cend())
            invoicedSeen->insert(it.key(), now);
        else if (*seen != now) {
            // Reported once for each change it goes through.
            found.append(
                {kInvoices, QStringLiteral("invoiced bill %1 changed after marking: was [%2], is [%3]")
                                .arg(it.key(), *seen, now)});
            // The new state replaces the old, so each change is reported once and not again in
            // later rounds.
            invoicedSeen->insert(it.key(), now);
        }
    }
    return found;
}

} // namespace clerkday
