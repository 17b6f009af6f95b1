#pragma once
// The expected state of the books, replayed from what the program told the
// clerks: every charge posted, and every save as what it took over (the
// rows as the workstation loaded them) and what it wrote (the working table
// at the save, stamped with the bill's number and payment). A save the
// program confirmed must have happened; one it could not tell about may
// have happened or not. Nothing is ever expected twice.
#include "tests/clerkday/Events.h"
#include "tests/clerkday/Report.h"

#include <QJsonObject>

namespace clerkday {

class Ledger {
public:
    // A charge another module posted; confirmed unless the answer to its
    // insert was lost.
    void posted(const ChargeVersion& v, bool confirmed);
    // The save and transfer events of one workstation's round.
    void replay(const QList<QJsonObject>& events);

    // Every charge in exactly one place with its amount: no charge stored
    // twice, no stored row that no post or save wrote, and every state a
    // post or a confirmed save wrote either still stored or taken over by
    // a later save (a save's journal row id orders it).
    QList<Violation> checkCharges(const QList<QVariantMap>& stored) const;

    struct Transfer {
        QString who;
        QStringList bills;
        QString outcome; // "marked", or how the program ended it
        QString cfakt;
        QString poradovec; // of the invoice the invoicing program made; "" none
        QString message;
    };
    const QList<Transfer>& transfers() const { return transfers_; }

    int saves() const { return int(changes_.size()); }

private:
    struct Change {
        QString who;
        bool confirmed = true;
        qint64 order = 0; // the save's journal row id (0: not known)
        QList<ChargeVersion> consumed;
        QList<ChargeVersion> produced;
    };
    QList<Change> changes_;
    QList<Transfer> transfers_;
    int posts_ = 0;
};

} // namespace clerkday
