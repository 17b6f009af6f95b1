#pragma once
// The invoice as the stand-in invoicing program reads it from the scratch
// table, and how a run of it fails.
#include <QDate>
#include <QList>
#include <QString>

namespace ivc {

enum Exit { ExitAnswered = 0, ExitUsage = 1, ExitNoTable = 2, ExitNoInvoice = 3, ExitNotWritten = 4 };

// A failure that ends the run: the exit code and the Czech reason.
struct Failure {
    int code;
    QString text;
};

// One row of the scratch table, in the columns of `fakt`.
struct Row {
    QString ks, objednavka, ico, dico, odb1, odb2, odb3, odb4, odbpsc, uhrada, rada, text;
    QDate splatnost, vystaveni, plneni;
    double celkem = 0;
    int dan = 0;
    double dph = 0;
    bool hasAmounts() const { return celkem != 0 || dan != 0 || dph != 0; }
};

struct Invoice {
    QString table;
    Row header;
    QList<Row> lines;
};

} // namespace ivc
