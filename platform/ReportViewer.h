#pragma once
// How a report reaches the clerk: the print preview, from which it is
// printed or saved as PDF. Tests put a viewer in its place that writes PDF
// files.
#include <QString>
#include <functional>

class QPrinter;

class ReportViewer {
public:
    virtual ~ReportViewer() = default;
    // Shows the report that paint draws onto a printer; returns when the
    // clerk has closed it.
    virtual void preview(const QString& title, const std::function<void(QPrinter&)>& paint) = 0;
};

class QtReportViewer : public ReportViewer {
public:
    void preview(const QString& title, const std::function<void(QPrinter&)>& paint) override;
};
