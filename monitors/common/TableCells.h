#pragma once

#include <QString>

class QTableWidget;

namespace velt::mon {

// The data role that tells whether a cell changed at the last read (true) or not.
inline constexpr int kChangedRole = 0x0100 + 1;  // Qt::UserRole + 1

// Sets the text of a cell, creating its item on first use, and marks it as changed or not: a changed
// cell is drawn on a highlight background until the next read.
void SetCell(QTableWidget* table, int row, int column, const QString& text, bool changed = false);

}  // namespace velt::mon
