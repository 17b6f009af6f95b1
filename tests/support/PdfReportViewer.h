#pragma once
// A report viewer for tests: every preview is written to a PDF file of its
// own, in order.
#include "platform/ReportViewer.h"

#include <QDir>
#include <QPrinter>
#include <QStringList>

class PdfReportViewer : public ReportViewer {
public:
    QString folder;
    QStringList files;
    QStringList titles;

    void preview(const QString& title, const std::function<void(QPrinter&)>& paint) override {
        const QString path = QDir(folder).filePath(QStringLiteral("preview-%1.pdf").arg(files.size() + 1));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        paint(printer);
        files.append(path);
        titles.append(title);
    }
};
