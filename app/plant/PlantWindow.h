#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <thread>

#include "online/UiThreadCalls.h"
#include "plant/Inventory.h"
#include "plant/PlantTable.h"
#include "platform/CancelSignal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class PlantFilterModel;
class PlantTableModel;

// The Plant window: every module of an inventory in a row with its state, last check, backup and
// change, as the check log and the backup log in the backup folder tell them when it opens (the
// network is not touched); "Check All" checks the plant off the window's thread, each row taking its
// result as it comes in, with a progress bar and Cancel.
class PlantWindow : public QWidget {
    Q_OBJECT

  public:
    // backupsDir: the folder of the plant's backups, where the logs are read and the check log is kept.
    PlantWindow(velt::Inventory inventory, const QString& inventoryPath, QString backupsDir,
                QString templatesDir, QWidget* parent = nullptr);
    ~PlantWindow() override;
    PlantWindow(const PlantWindow&) = delete;
    PlantWindow& operator=(const PlantWindow&) = delete;

    void CheckAll();
    void Cancel();
    [[nodiscard]] bool Running() const { return worker_.joinable(); }
    [[nodiscard]] const velt::PlantTable& Table() const { return *table_; }

  Q_SIGNALS:
    // A check run ended (finished or stopped); the rows show what it found.
    void RunEnded();

  private:
    void ApplyFilter();
    void ShowSummary();
    void EndRun();

    velt::Inventory inventory_;
    QString backupsDir_;
    QString templatesDir_;
    std::unique_ptr<velt::PlantTable> table_;
    PlantTableModel* model_ = nullptr;
    PlantFilterModel* filter_ = nullptr;
    QTableView* view_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* notes_ = nullptr;
    QLineEdit* filterText_ = nullptr;
    QComboBox* filterTag_ = nullptr;
    QPushButton* checkAll_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    UiThreadCalls calls_;
    velt::CancelSignal cancelSignal_;
    std::thread worker_;
};

// Opens the Plant window of the inventory at path, its backup folder the "backups" folder beside it;
// an inventory that does not read is told in a message box and nothing opens.
PlantWindow* OpenPlantWindow(const QString& path, const QString& templatesDir, QWidget* parent = nullptr);
