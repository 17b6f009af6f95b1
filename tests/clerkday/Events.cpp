/*
 * Converts charge rows into comparable ChargeVersion values and back from JSON, names the results,
 * and writes or reads the event files. A workstation's EventLog stamps every object with its
 * worker and round, writes it as one compact line and flushes it at once. On the parent's side,
 * readEvents parses those lines back in order and skips any that are blank or do not parse as an
 * object.
 */
#include "tests/clerkday/Events.h"

#include <QJsonDocument>
#include <cmath>

namespace clerkday {

ChargeVersion ChargeVersion::ofRow(const QVariantMap& row) {
    ChargeVersion v;
    const QVariant u = row.value(QStringLiteral("uctenka"));
    // Uctenka is read as a double and rounded, so 12.0 becomes "12"; a NULL value gives "".
    v.uctenka = u.isNull() ? QString() : QString::number(qint64(std::llround(u.toDouble())));
    v.text = row.value(QStringLiteral("text")).toString();
    // Rounding celkem*100 keeps float error out: 19.99 gives 1999 even if the product is
    // 1998.9999.
    v.cents = std::llround(row.value(QStringLiteral("celkem")).toDouble() * 100);
    v.bill = row.value(QStringLiteral("cislouctu")).toString();
    // Karta is kept only for rows on a bill, so whatever an open row stores there never affects a
    // comparison.
    v.karta = v.bill.isEmpty() ? QString() : row.value(QStringLiteral("karta")).toString();
    return v;
}

QString ChargeVersion::key() const {
    return uctenka + u'|' + text + u'|' + QString::number(cents) + u'|' + bill + u'|' + karta;
}

bool ChargeVersion::matches(const ChargeVersion& stored) const {
    if (uctenka != stored.uctenka || text != stored.text || cents != stored.cents || karta != stored.karta)
        return false;
    // "*" matches any stored row that has a bill number, never an open row.
    return bill == QStringLiteral("*") ? !stored.bill.isEmpty() : bill == stored.bill;
}

QString ChargeVersion::shown() const {
    // Cents are shown as whole crowns plus two zero-padded digits: 1999 gives "19.99" and 1905
    // gives "19.05".
    return QStringLiteral("uctenka %1 \"%2\" %3.%4 Kč %5")
        .arg(uctenka.isEmpty() ? QStringLiteral("NULL") : uctenka, text)
        .arg(cents / 100)
        .arg(std::llabs(cents % 100), 2, 10, QLatin1Char('0'))
        .arg(bill.isEmpty() ? QStringLiteral("open")
                            : QStringLiteral("bill ") + bill + QStringLiteral(" karta ") + karta);
}

QJsonArray ChargeVersion::toJson() const {
    // Cents travel as text so a qint64 stays exact in JSON. The field order must match fromJson.
    return {uctenka, text, QString::number(cents), bill, karta};
}

ChargeVersion ChargeVersion::fromJson(const QJsonArray& a) {
    ChargeVersion v;
    v.uctenka = a.at(0).toString();
    v.text = a.at(1).toString();
    // A missing element reads as empty text, so cents becomes 0.
    v.cents = a.at(2).toString().toLongLong();
    v.bill = a.at(3).toString();
    v.karta = a.at(4).toString();
    return v;
}

QString resultName(Result r) {
    switch (r) {
    case Result::Ok:
        return QStringLiteral("ok");
    case Result::Refused:
        return QStringLiteral("refused");
    case Result::Failed:
        return QStringLiteral("failed");
    case Result::Unknown:
        return QStringLiteral("unknown");
    }
    // An out-of-range value falls back to "failed"; resultFromName likewise maps any unknown name
    // to Failed.
    return QStringLiteral("failed");
}

Result resultFromName(const QString& name) {
    if (name == QStringLiteral("ok"))
        return Result::Ok;
    if (name == QStringLiteral("refused"))
        return Result::Refused;
    if (name == QStringLiteral("unknown"))
        return Result::Unknown;
    return Result::Failed;
}

EventLog::EventLog(const QString& path, int worker, int round) : file_(path), worker_(worker), round_(round) {
    // Opened for append, so events from the same path accumulate; if it cannot be opened, qFatal
    // ends the process.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
        qFatal("cannot write the event file %s", qPrintable(path));
}

void EventLog::write(QJsonObject event) {
    event.insert(QStringLiteral("w"), worker_);
    event.insert(QStringLiteral("r"), round_);
    // Flushing after every line means a process that dies leaves each event it wrote.
    file_.write(QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');
    file_.flush();
}

void EventLog::op(const QString& kind, Result result, const QString& message) {
    write({{QStringLiteral("ev"), QStringLiteral("op")},
           {QStringLiteral("kind"), kind},
           {QStringLiteral("result"), resultName(result)},
           {QStringLiteral("msg"), message}});
}

void EventLog::fault(const QString& kind) {
    write({{QStringLiteral("ev"), QStringLiteral("fault")}, {QStringLiteral("kind"), kind}});
}

QList<QJsonObject> readEvents(const QString& path) {
    QList<QJsonObject> events;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return events;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject()) // a line cut short by a dying process is left out
            events.append(doc.object());
    }
    return events;
}

} // namespace clerkday
