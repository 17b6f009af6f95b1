#pragma once
// The till receipt: its lines in the receipt-file markup (a size digit, "#",
// the content; ";" splits it into a left and a right column), the file
// uctenka.txt, and its way to the printer or to the suite's receipt program.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Workstation;

namespace receipt {

// The bill's journal row as the receipt needs it.
struct Journal {
    bool found = false;
    QString fik, pkp, bkp, till, pokdoklad;
};

struct Input {
    QString item0, item3, companyNumber, vatNumber;
    QString kdo, billNumber, modul, room;
    int zaloha = 0;
    QDate from, to;
    QList<QVariantMap> items; // in print order
    Journal journal;
    QDateTime now;
};

// Text copied from elsewhere cannot change a line's markup: "#" becomes a
// blank and ";" a comma.
QString copied(const QString& text);
// The lines of one charge (its text taken apart at "," and ":").
QStringList itemLines(const QString& text, double celkem);
QStringList lines(const Input& input);

// Builds the receipt of the bill in the working table and writes
// uctenka.txt into the program's directory; returns the document number
// for the receipt program ("" without a journal row). The bill's foreign
// payment is reset on the way.
QString buildReceiptFile(Workstation& ws, const QDate& from, const QDate& to, const QDateTime& now);

// Prints a receipt file of the program's directory on the stored receipt
// printer; writes tuctenka.txt. Returns false (the message shown) when
// there is no printer to print on.
bool printout(Workstation& ws, const QString& fileName);

// The suite's receipt program with its arguments (document number, "/h").
void runReceiptProgram(Workstation& ws, const QString& documentNumber);

} // namespace receipt
