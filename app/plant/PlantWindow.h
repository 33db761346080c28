#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DialogViewTable.h"
#include "online/UiThreadCalls.h"
#include "plant/Inventory.h"
#include "plant/InventoryEditor.h"
#include "plant/InventoryPlaces.h"
#include "plant/PlantTable.h"
#include "plant/RunBy.h"
#include "platform/CancelSignal.h"

class HelpWindow;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class PlantFilterModel;
class PlantTableModel;
namespace velt {
class Host;
struct ModuleCheck;
struct PlantOptions;
struct RestoreVersion;
}  // namespace velt

// The Plant window: every module of an inventory in a row with its state, last check, backup and
// change, as the check log and the backup log in the backup folder tell them when it opens (the
// network is not touched). Checks and backups of all or the selected rows run off the window's thread,
// each row taking its result as it comes in, with a progress bar and Cancel. A row's menu opens its
// approved file, its differences, its history and the restore.
class PlantWindow : public QWidget {
    Q_OBJECT

  public:
    // place: the inventory's path and remembered settings (its backup folder, stale days, size, columns).
    PlantWindow(velt::Inventory inventory, velt::InventoryPlace place, QString templatesDir,
                QWidget* parent = nullptr);
    ~PlantWindow() override;
    PlantWindow(const PlantWindow&) = delete;
    PlantWindow& operator=(const PlantWindow&) = delete;

    // Runs over all rows, or over the rows selected in the table.
    void CheckAll() { Check(AllRows()); }
    void CheckSelected() { Check(SelectedRows()); }
    void BackUpAll() { BackUp(AllRows()); }
    void BackUpSelected() { BackUp(SelectedRows()); }
    void Cancel();
    [[nodiscard]] bool Running() const { return worker_.joinable(); }

    // The row's commands (rows in the inventory's order); a row the table does not have does nothing.
    // What they leave open (the history, a question) stays with the row's module, by its name and
    // address: see Restore.
    void OpenApprovedFile(size_t row);
    void ShowDifferences(size_t row);
    void ShowHistory(size_t row);
    void RestoreApproved(size_t row);
    // Restores the version to the module, after the guards and the user's yes. The module is the one
    // the command was started for: when the inventory no longer has it (edited since), it says so and
    // does nothing.
    void Restore(const velt::InventoryModule& wanted, const velt::RestoreVersion& version);
    void ExportReport();
    void PrintReport();
    void EditSettings();
    // The unattended run of this inventory and backup folder: set (or changed) in the Schedule dialog,
    // removed after a question whose default is No.
    void EditSchedule();
    void RemoveSchedule();
    // The inventory editor over this window's inventory; rows is the row to add (Add This Module to a
    // Plant), if any. The window shows the inventory as saved.
    void EditInventory(const std::optional<velt::InventoryRow>& add = std::nullopt);
    // Reads the inventory file again (after an edit) with the logs; open histories keep their modules.
    void ReloadInventory();
    // Reads the logs again when another program (the scheduled run) wrote to them since the window last
    // read them, unless a run of the window's own goes on. A timer calls it every few seconds.
    void ReloadIfLogsChanged();

    [[nodiscard]] const velt::PlantTable& Table() const { return *table_; }
    [[nodiscard]] const velt::InventoryPlace& Place() const { return place_; }
    [[nodiscard]] QString BackupsDir() const;
    [[nodiscard]] QTableView& View() { return *view_; }
    // Where its questions and file choosers go; the window's own unless set (tests).
    void SetHost(velt::Host& host) { host_ = &host; }
    // The veltcfg a schedule runs; the one installed beside this program unless set (tests).
    void SetScheduledProgram(std::string veltcfg) { veltcfg_ = std::move(veltcfg); }

  Q_SIGNALS:
    // A run (check, backup, restore) ended; the rows show what it found.
    void RunEnded();
    // The window's settings changed (its folder, stale days) or it closes with its size and columns.
    void PlaceChanged(const velt::InventoryPlace& place);
    // A configuration to show in the configuration window: the file itself, or an untitled copy of it.
    void OpenConfiguration(const QString& path, bool copy);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus(QLayout* layout);
    void ApplyFilter();
    void ShowSummary();
    // The schedule's line: what is scheduled, a run that is missing, the next and the last run.
    void ShowSchedule();
    void ShowNote(const std::string& text);
    void ShowNotes(const std::vector<std::string>& notes);
    // The summary of a log of the backup folder; what could not be read goes to notes.
    [[nodiscard]] std::map<std::string, velt::ModuleLogSummary> LogOf(const char* name,
                                                                      std::vector<std::string>& notes) const;
    // The plant report's page of a whole check made at time.
    [[nodiscard]] std::string ReportHtml(const std::vector<velt::ModuleCheck>& checks,
                                         std::chrono::system_clock::time_point time) const;
    void StartRun();
    void EndRun();
    // done (when given) receives every module's check in order, on the window's thread, when the run
    // was not stopped.
    using ChecksDone =
        std::function<void(const std::vector<velt::ModuleCheck>&, std::chrono::system_clock::time_point)>;
    void Check(std::vector<size_t> rows, ChecksDone done = {});
    void BackUp(std::vector<size_t> rows);
    void UpdateRowActions();
    void ShowRowMenu(const QPoint& at);
    void OnActivated(const QModelIndex& index);
    [[nodiscard]] std::vector<size_t> AllRows() const;
    [[nodiscard]] std::vector<size_t> SelectedRows() const;
    [[nodiscard]] std::optional<size_t> CurrentRow() const;
    [[nodiscard]] velt::PlantOptions Options() const;
    // The inventory of the given rows only, for a run over them.
    [[nodiscard]] velt::Inventory PartOf(const std::vector<size_t>& rows) const;
    void ReloadLogs();
    // The table's row, or none when row is not one of its rows.
    [[nodiscard]] const velt::PlantRow* RowAt(size_t row) const;
    [[nodiscard]] int FittingWidth() const;
    [[nodiscard]] QString LogsStamp() const;

    velt::Inventory inventory_;
    velt::InventoryPlace place_;
    QString templatesDir_;
    // Who runs this window's commands, for the logs' lines: asked of the system once.
    velt::RunBy by_;
    std::unique_ptr<velt::PlantTable> table_;
    DialogViewTable views_;
    std::unique_ptr<velt::Host> ownHost_;
    velt::Host* host_ = nullptr;
    PlantTableModel* model_ = nullptr;
    PlantFilterModel* filter_ = nullptr;
    QTableView* view_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* notes_ = nullptr;
    QLabel* folder_ = nullptr;
    QLabel* schedule_ = nullptr;
    std::string veltcfg_;
    // The size and time of the logs and the schedule's record when the window last read them or its
    // own run ended.
    QString logsSeen_;
    QAction* removeSchedule_ = nullptr;
    QLineEdit* filterText_ = nullptr;
    QComboBox* filterTag_ = nullptr;
    QPushButton* checkAll_ = nullptr;
    QPushButton* checkSelected_ = nullptr;
    QPushButton* backUpAll_ = nullptr;
    QPushButton* backUpSelected_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QMenu* rowMenu_ = nullptr;
    QAction* openApproved_ = nullptr;
    QAction* showDifferences_ = nullptr;
    QAction* history_ = nullptr;
    QAction* restore_ = nullptr;
    std::vector<QAction*> runActions_;  // greyed while a run goes on
    QPointer<HelpWindow> help_;
    bool shown_ = false;
    bool closing_ = false;  // closed while a run went on: it goes when the run has ended
    UiThreadCalls calls_;
    velt::CancelSignal cancelSignal_;
    std::thread worker_;
};

// Reads the inventory at place.Path and opens its Plant window; an inventory that does not read is told
// in a message box and nothing opens.
PlantWindow* OpenPlantWindow(const velt::InventoryPlace& place, const QString& templatesDir,
                             QWidget* parent = nullptr);
