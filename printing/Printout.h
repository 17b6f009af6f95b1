#pragma once
// Printing the bill that is in the working table: the print order of the
// charges and the total to pay, the texts of the report form, the foreign
// payment recorded in the journal and on the charges, and the plates for the
// entry permits.
#include "printing/BillForm.h"

#include <QDate>

class Workstation;

namespace printing {

struct Pass {
    int zaloha = 0;          // the advance, whole crowns
    bool allNumbered = true; // every row carries a bill number
    QString kdo, cislouctu;  // of the last row
};
// Writes idxpor on every row, sets sumaUctu (all items less the advance).
Pass passOverCharges(Workstation& ws);

struct Choice {
    int currency = 4; // 0 dollar, 1 pound, 2 franc, 3 euro, 4 no conversion
    QString amount;   // as the dialog left it
};
// Fills the form for a bill run and records (or clears) the foreign payment;
// returns the rows to print. The amount must be a number when a payment is
// written (InputError otherwise, nothing written); clearing and recording go
// together or not at all.
QList<report::Row> prepareBill(Workstation& ws, BillForm& form, const Pass& pass, const Choice& choice,
                               const QDate& from, const QDate& to);

// The number of entries of a plate list (taken from the front up to and
// including each comma), and the further plates for permits.
int plateCount(const QString& regz);
void takePlates(Workstation& ws, const QString& regz);

// "d.m.yyyy - d.m.yyyy" of the stay (an empty box gives nothing).
QString stayPeriod(const QDate& from, const QDate& to);

} // namespace printing
