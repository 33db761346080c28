/*
 * Updates one table cell in place, so that repeated reads reuse the item made the first time.
 */
#include "TableCells.h"

#include <QBrush>
#include <QColor>
#include <QTableWidget>

namespace velt::mon {

void SetCell(QTableWidget* table, int row, int column, const QString& text, bool changed) {
    QTableWidgetItem* item = table->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, column, item);
    }
    if (item->text() != text) item->setText(text);
    item->setData(kChangedRole, changed);
    // An empty brush gives the cell the table's default background back, which clears an earlier
    // highlight.
    item->setBackground(changed ? QBrush(QColor(255, 236, 150)) : QBrush());
}

}  // namespace velt::mon
