#pragma once

#include <QString>

class QTextDocument;
class QWidget;

// Shows a report in the print preview on A4, from which it is printed; the preview's window carries
// title.
void PreviewAndPrint(QTextDocument& report, const QString& title, QWidget* parent);
