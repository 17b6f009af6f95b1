#pragma once
// The bill as a printable report, in Czech, English or German: title or
// page header with the establishment's lines, logo and barcode; the charges
// grouped by kind with a total per group; the summary with the total to pay,
// the advance, the foreign-currency note and (in Czech) the VAT
// recapitulation; and the entry-permit page for a further vehicle.
#include "printing/Report.h"

#include <QDate>

class QPagedPaintDevice;

namespace printing {

enum class Language { Czech, English, German };

class BillForm {
public:
    explicit BillForm(Language language);

    Language language() const { return language_; }
    report::Report& report() { return report_; }

    // What the printout puts on the form: a caption by the element's name.
    void setText(const QString& element, const QString& text);
    QString text(const QString& element);
    // The Czech VAT recapitulation, shown for a numbered bill.
    void setRecapitulation(bool shown);
    // The preliminary "VZOR" watermark, for a bill without a number.
    void setWatermark(bool shown);

    int Tag = 0;     // 0 the bill; 1, 2 the permit page of that plate
    QDate printedOn; // the day the form shows as the day of the printout
    bool povoleniHotovo = false;
    QString logoFile = QStringLiteral("logo.bmp"); // looked up in the current directory
    // Set when carkod could not be turned into a barcode (the bill prints
    // without one).
    QString barcodeProblem;

    int render(QPagedPaintDevice& device, const QList<report::Row>& rows);
    int renderPdf(const QString& path, const QList<report::Row>& rows);

private:
    void build();
    void buildTitle();
    void buildGroups();
    void buildSummary();
    void buildPage();
    void QuickRepBeforePrint(const report::Row& first);
    void QuickRepStartPage(const report::Row& current);

    Language language_;
    report::Report report_;
};

// The entry number n (from 0) of a comma-separated plate list; "" when
// there is none.
QString plateEntry(const QString& regz, int n);

} // namespace printing
