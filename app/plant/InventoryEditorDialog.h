#pragma once

#include <QDialog>

#include "plant/InventoryEditor.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
namespace velt {
class Host;
}

// Edits an inventory: a row a module (name, address, approved file, tags), cells edited in place, the
// approved file chosen with a file chooser and kept relative to the inventory's folder. The inventory's
// own rules check every change; the first error shows below the table with its row marked, and Save
// waits until there is none. Saving over a file that another program changed meanwhile asks first.
class InventoryEditorDialog : public QDialog {
    Q_OBJECT

  public:
    InventoryEditorDialog(velt::InventoryEditor editor, velt::Host& host, QWidget* parent);

    // Adds a row at the end and selects it.
    void AddRow(const velt::InventoryRow& row);
    void RemoveSelectedRow();
    void ChooseApprovedFile();
    // Writes the file; false when nothing was written (an error, or the user kept the other's file).
    bool SaveInventory();
    [[nodiscard]] const velt::InventoryEditor& Editor() const { return editor_; }
    [[nodiscard]] QTableWidget& Table() { return *table_; }
    [[nodiscard]] QString ErrorText() const;

  Q_SIGNALS:
    void Saved();

  protected:
    void reject() override;

  private:
    void Fill();
    void SetRowCells(int row);
    void TakeCell(QTableWidgetItem* item);
    void MarkRow(int row, bool marked);
    void Validate();

    velt::InventoryEditor editor_;
    velt::Host& host_;
    QTableWidget* table_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* save_ = nullptr;
    // While the dialog itself sets cells (their text, the error mark): what it sets is no user's edit.
    bool settingCells_ = false;
    int markedRow_ = -1;  // the row the error mark is on
};
