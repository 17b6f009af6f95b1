/*
 * Shows a report in Qt's print preview over the visible window and runs the caller's paint
 * function whenever the preview needs pages. It also adds a toolbar action that paints the same
 * report into a PDF file the clerk chooses.
 */
#include "platform/ReportViewer.h"

#include "platform/DialogParent.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

void QtReportViewer::preview(const QString& title, const std::function<void(QPrinter&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, dialogparent::visibleParent());
    dialog.setWindowTitle(title);
    dialog.resize(900, 1000);
    // paint is captured by reference; this holds because exec blocks until the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) { paint(*p); });
    // Saving the bill as PDF straight from the preview.
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        QAction* save = bar->addAction(QStringLiteral("Uložit PDF…"));
        QObject::connect(save, &QAction::triggered, &dialog, [&] {
            const QString path =
                QFileDialog::getSaveFileName(&dialog, QStringLiteral("Uložit jako PDF"),
                                             title + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
            // An empty path means the file dialog was cancelled.
            if (path.isEmpty())
                return;
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(path);
            paint(pdf);
        });
    }
    dialogparent::bringToFrontWhenShown(dialog);
    dialog.exec();
}
