/*
 * Shows a modal preview whose pages come from printing the report into it.
 */
#include "PrintPreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

void PreviewAndPrint(QTextDocument& report, const QString& title, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("reportPreview"));
    preview.setWindowTitle(title);
    // Emitted again whenever the page setup changes; capturing the report by reference holds
    // because exec() blocks until the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &report,
                     [&report](QPrinter* p) { report.print(p); });
    preview.exec();
}
