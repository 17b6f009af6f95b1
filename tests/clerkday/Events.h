#pragma once
// What a workstation tells the day's parent, one JSON object per line of its
// event file: each operation's outcome, each fault injected, and for the
// books what a save or a transfer was confirmed (or not known) to have done.
// The lines are flushed as they are written, so a workstation that dies
// leaves everything it was told.
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace clerkday {

// One state of one charge: which charge (its unique uctenka), its text and
// amount, and where it is (open, or on a bill paid so). Every correction of
// a charge gives it a new text, so two states of a charge differ.
struct ChargeVersion {
    QString uctenka; // a whole number as text; "" when the row has none
    QString text;
    qint64 cents = 0;
    QString bill;  // "" open; "*" on a bill whose number the save did not learn
    QString karta; // "" for an open charge

    // From a row of re_zkasy or of a working table (lower-case names).
    static ChargeVersion ofRow(const QVariantMap& row);
    QString key() const;
    // Whether a stored row is this version ("*" takes any bill number).
    bool matches(const ChargeVersion& stored) const;
    QString shown() const;

    QJsonArray toJson() const;
    static ChargeVersion fromJson(const QJsonArray& a);
};

// The outcome of one operation as the program reported it.
enum class Result { Ok, Refused, Failed, Unknown };
QString resultName(Result r);
Result resultFromName(const QString& name);

// The workstation's side: appends events to its file.
class EventLog {
public:
    EventLog(const QString& path, int worker, int round);
    void write(QJsonObject event);

    void op(const QString& kind, Result result, const QString& message = {});
    void fault(const QString& kind);

private:
    QFile file_;
    int worker_;
    int round_;
};

// The parent's side: every event of a file, in order.
QList<QJsonObject> readEvents(const QString& path);

} // namespace clerkday
