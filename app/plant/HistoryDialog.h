#pragma once

#include <QDialog>
#include <vector>

#include "plant/Inventory.h"
#include "plant/ModuleHistory.h"
#include "plant/PlantOptions.h"

class QPushButton;
class QTreeWidget;

// A module's versions in the backup folder, newest first, each with when it was kept and its number of
// differences against the one before it. Two selected are compared in the compare window; one is
// opened as an untitled copy (never changing the file) or chosen for a restore.
class HistoryDialog : public QDialog {
    Q_OBJECT

  public:
    HistoryDialog(const velt::InventoryModule& module, std::vector<velt::HistoryEntry> entries,
                  velt::PlantOptions options, QWidget* parent);

    void CompareSelected();
    [[nodiscard]] QTreeWidget& List() { return *list_; }

  Q_SIGNALS:
    void OpenCopy(const QString& path);
    // entry: the version chosen for a restore.
    void RestoreVersion(const velt::HistoryEntry& entry);

  private:
    void UpdateButtons();
    [[nodiscard]] std::vector<size_t> Selected() const;

    std::vector<velt::HistoryEntry> entries_;
    velt::PlantOptions options_;
    QTreeWidget* list_ = nullptr;
    QPushButton* compare_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* restore_ = nullptr;
};
