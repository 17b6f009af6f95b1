#pragma once
// The report of the list of bills: every charge of the bills of a period,
// grouped by the bill date, with the sums of each day and of the period.
#include "printing/Report.h"

#include <QDate>

#include <QWidget>

class Tquickreport4 : public QWidget {
    Q_OBJECT
public:
    explicit Tquickreport4(QWidget* parent = nullptr);

    report::Report report;
    // The period as the dialog's date boxes show it.
    void setPeriod(const QString& from, const QString& to);
    QDate printedOn; // the day the list shows as its date
};

// The note of a charge of a bill paid in a foreign currency: "(40 €)".
QString currencyNote(const report::Row& row);
