// The Plant window's commands on a row (its approved file, differences, history, restore) and on the
// whole plant (report, settings).
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>

#include "CompareWindow.h"
#include "PrintPreview.h"
#include "QtText.h"
#include "document/DocumentState.h"
#include "host/Host.h"
#include "plant/HistoryDialog.h"
#include "plant/InventoryEditorDialog.h"
#include "plant/ModuleHistory.h"
#include "plant/PlantHooks.h"
#include "plant/PlantReport.h"
#include "plant/PlantRestore.h"
#include "plant/PlantTableModel.h"
#include "plant/PlantWindow.h"
#include "platform/AtomicFile.h"
#include "platform/PathNames.h"

namespace {

// Caption shared by the restore's question, its errors and its result.
constexpr const char* kRestoreCaption = "Restore";
// Differences shown in the restore's question; the rest are counted.
constexpr size_t kShownDifferences = 20;

// Builds the question the user answers before a restore writes. With 23 differences it lists the
// first 20 and adds "... and 3 more"; with 20 or fewer that last line is left out.
std::string RestoreQuestionText(const velt::RestorePlan& plan) {
    std::string text =
        velt::RestoreQuestion(plan) + "\n\nWhat the module holds now, against " + plan.Version.Label + ":\n";
    for (size_t i = 0; i < plan.Differences.size() && i < kShownDifferences; ++i)
        text += "  " + plan.Differences[i].Text() + "\n";
    if (plan.Differences.size() > kShownDifferences)
        text += "  ... and " + std::to_string(plan.Differences.size() - kShownDifferences) + " more\n";
    return text + "\nWhat it holds now is kept in its history first.";
}

}  // namespace

// Turns a row number into a row of the table, or null when the number is past its end. The pointer
// leads into table_, which ReloadLogs replaces as a whole, so don't keep it across anything that
// can reload.
const velt::PlantRow* PlantWindow::RowAt(size_t row) const {
    return row < table_->Size() ? &table_->Row(row) : nullptr;
}

// Emits OpenConfiguration with copy set to false, so the file itself is opened and not an untitled
// copy. A row without a file path does nothing.
void PlantWindow::OpenApprovedFile(size_t row) {
    const velt::PlantRow* r = RowAt(row);
    if (r == nullptr || r->Module.FilePath.empty()) return;
    // A copy, because the question below keeps the window's events going: the timer may reload the
    // logs meanwhile and replace the table that r points into.
    const velt::InventoryModule m = r->Module;
    // A missing file is said so: opened, it would be made anew, and an empty approved file restores as
    // an empty configuration.
    if (auto missing = velt::MissingApprovedFile(m)) {
        if (host_->Ask(*missing + "\n\nChoose a file to open instead?", "Open Approved File",
                       velt::MsgButtons::YesNo, velt::MsgIcon::Warning) != velt::MsgAnswer::Yes)
            return;
        velt::FileChooser chooser;
        chooser.Title = "Open";
        chooser.Filter = "VELT-AB-RIO Config Files(*.VeltAbRioAdpt)|*.VeltAbRioAdpt|All Files (*.*)|*.*||";
        chooser.DefaultExt = "VeltAbRioAdpt";
        // The chooser starts in the folder where the missing file was expected.
        chooser.InitialPath = velt::FolderPartOf(m.FilePath);
        // The chosen file is opened, but the inventory still names the missing one; changing that
        // takes the inventory editor. A cancelled chooser emits nothing.
        if (const auto chosen = host_->ChooseOpenFile(chooser))
            Q_EMIT OpenConfiguration(ToQt(*chosen), false);
        return;
    }
    Q_EMIT OpenConfiguration(ToQt(m.FilePath), false);
}

// Shows the differences the table already holds for the row; the module is not read again. The
// window is not modal and frees itself on closing, so several can be open side by side.
void PlantWindow::ShowDifferences(size_t row) {
    const velt::PlantRow* r = RowAt(row);
    if (r == nullptr) return;
    auto* window = new CompareWindow(r->DifferenceRows,
                                     QStringLiteral("Differences - %1").arg(ShownText(r->Module.Name)),
                                     QStringLiteral("Approved file"), QStringLiteral("Module"), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

// Lists the module's kept versions in a dialog that stays open beside the window. The two signals
// of the dialog lead back here: one opens a version as an untitled copy, the other goes through
// Restore with its guards and its question.
void PlantWindow::ShowHistory(size_t row) {
    const velt::PlantRow* r = RowAt(row);
    if (r == nullptr) return;
    std::vector<velt::HistoryEntry> entries;
    const velt::PlantOptions options = Options();
    // These functions return an error text, or nothing when they succeeded, so a value here means
    // that the history could not be listed.
    if (auto error =
            velt::ListModuleHistory(velt::BackupsDirOf(place_), r->Module, r->LastChange, options, entries)) {
        host_->Ask(*error, "History", velt::MsgButtons::Ok, velt::MsgIcon::Warning);
        return;
    }
    // Who kept each version, as the log tells; a log that does not read leaves the column empty.
    std::map<std::string, velt::ModuleLogSummary> log;
    // The log is looked up by the module's name. A module without an entry keeps its versions,
    // just without who kept them.
    if (!velt::ReadLogSummary(velt::BackupsDirOf(place_), velt::kBackupLogName, log))
        if (const auto it = log.find(r->Module.Name); it != log.end()) velt::NameWhoKept(it->second, entries);
    auto* dialog = new HistoryDialog(r->Module, std::move(entries), Options(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &HistoryDialog::OpenCopy, this,
            [this](const QString& path) { Q_EMIT OpenConfiguration(path, true); });
    // The dialog stays with its module whatever happens to the inventory while it is open.
    connect(dialog, &HistoryDialog::RestoreVersion, this,
            [this, module = r->Module](const velt::HistoryEntry& entry) {
                velt::RestoreVersion version;
                // An entry without a stamp is the current backup, whose file is used directly. One
                // with a stamp is a kept version and is looked up in the backup folder at the
                // moment of the restore, so a version gone since the list was made is told as an
                // error.
                if (entry.Stamp.empty()) {
                    version = {"the current backup", entry.Path};
                } else if (auto error = velt::HistoryVersion(velt::BackupsDirOf(place_), module, entry.Stamp,
                                                             version)) {
                    host_->Ask(*error, kRestoreCaption, velt::MsgButtons::Ok, velt::MsgIcon::Warning);
                    return;
                }
                Restore(module, version);
            });
    dialog->show();
}

// Restores the approved file. What keeps it from being used as a version is told here, before a
// run starts; the rest is the same path as a restore from the history.
void PlantWindow::RestoreApproved(size_t row) {
    const velt::PlantRow* r = RowAt(row);
    if (r == nullptr) return;
    velt::RestoreVersion version;
    if (auto error = velt::ApprovedVersion(r->Module, version)) {
        host_->Ask(*error, kRestoreCaption, velt::MsgButtons::Ok, velt::MsgIcon::Warning);
        return;
    }
    Restore(r->Module, version);
}

// Runs on two threads: the worker talks to the module, while the question and the widgets stay on
// the window's thread and are reached through calls_. The sequence is find the row, start the run,
// restore with the question in the middle, then post the result back and end the run.
void PlantWindow::Restore(const velt::InventoryModule& wanted, const velt::RestoreVersion& version) {
    // Needed for more than order: assigning to worker_ while it is still joinable would end the
    // program.
    if (Running()) return;
    // Searched by the module and not by a row number, since an open history may outlive the
    // inventory it was opened from and the rows may have moved.
    const auto row = table_->Find(wanted);
    if (!row) {
        host_->Ask(velt::ModuleGoneText(wanted), kRestoreCaption, velt::MsgButtons::Ok,
                   velt::MsgIcon::Warning);
        return;
    }
    StartRun();
    progress_->setRange(0, 0);  // one module: busy, not counted
    ShowNote({});
    // The worker gets its own copies of the module and the version, so it needs neither the table
    // nor the caller's references, which may be gone before it has finished.
    worker_ = std::thread([this, module = table_->Row(*row).Module, version] {
        const velt::PlantOptions options = Options();
        // The question runs on the window's thread while this one waits for the answer.
        const velt::RestoreResult result = velt::RestoreModule(
            module, version, velt::BackupsDirOf(place_), options, [this](const velt::RestorePlan& plan) {
                // Stays No unless the user answers Yes, so a closing window or any other answer
                // declines the restore. Run must have returned before yes is read, which is also
                // why the inner call may capture by reference.
                bool yes = false;
                const std::string question = RestoreQuestionText(plan);
                calls_.Run([&] {
                    if (closing_) return;  // the window closed before the question came: No
                    yes = host_->AskBeforeWriting(question, kRestoreCaption, velt::MsgButtons::YesNo,
                                                  velt::MsgIcon::Warning) == velt::MsgAnswer::Yes;
                });
                return yes;
            });
        // Built here, while version and result are at hand; the same text serves the note and the
        // message box.
        const std::string text = module.Name + ": " + velt::RestoreResultText(result, version);
        // A module that already held the version counts as success too, so it is told with the
        // information icon.
        const bool good =
            result.State == velt::RestoreState::Restored || result.State == velt::RestoreState::AlreadyHeld;
        // The restore's line as the log now holds it, for the row's tooltip: who restored, and when.
        velt::BackupLogLine restored;
        // Read on the worker, so a slow backup folder does not hold up the window. If the log does
        // not read or lacks the module, restored keeps an empty time and the row's tooltip is left
        // as it was.
        std::map<std::string, velt::ModuleLogSummary> log;
        if (!velt::ReadLogSummary(velt::BackupsDirOf(place_), velt::kBackupLogName, log))
            if (const auto it = log.find(module.Name); it != log.end()) restored = it->second.LastRestore;
        // Everything is captured by value, as the worker's locals may be gone when this runs on
        // the window's thread.
        calls_.Post([this, text, good, declined = result.State == velt::RestoreState::Declined, module,
                     restored = std::move(restored)] {
            // The row is searched again: its number may have changed since the run began, or the
            // module may have left the inventory. The note and the end of the run follow in either
            // case.
            if (const auto at = table_->Find(module); at && !restored.Time.empty()) {
                table_->SetRestore(*at, restored);
                model_->RowChanged(*at);
            }
            ShowNote(text);
            // Ends the run before the message box, so the window does not count as busy until the
            // user has dismissed it.
            EndRun();
            // A user who just said No needs no box about it, and a closing window should not open
            // one. The note has been set in both cases.
            if (!declined && !closing_)
                host_->Ask(text, kRestoreCaption, velt::MsgButtons::Ok,
                           good ? velt::MsgIcon::Information : velt::MsgIcon::Error);
        });
    });
}

// Asks for the file first and then checks the whole plant, so the report holds fresh results and
// not the rows' earlier ones. The file is written from the check's callback, which is not called
// for a stopped run: after Cancel no report is made and an existing file stays as it is.
void PlantWindow::ExportReport() {
    if (Running()) return;
    velt::FileChooser chooser;
    chooser.Title = "Export Plant Report";
    chooser.Filter = "Web Pages (*.html)|*.html||";
    chooser.DefaultExt = "html";
    chooser.InitialPath = velt::PathInFolder(velt::FolderPartOf(place_.Path), "plant-report.html");
    chooser.ConfirmOverwrite = true;
    const auto out = host_->ChooseSaveFile(chooser);
    if (!out) return;
    // The path is copied into the callback, because this method returns while the check is still
    // going on.
    Check(AllRows(), [this, path = *out](const std::vector<velt::ModuleCheck>& checks,
                                         std::chrono::system_clock::time_point time) {
        if (auto error = velt::WriteFileAtomically(path, ReportHtml(checks, time))) {
            host_->Ask(path + ": " + *error, "Export Plant Report", velt::MsgButtons::Ok,
                       velt::MsgIcon::Error);
            return;
        }
        ShowNote("Plant report written to " + path);
    });
}

// Works as the export does, with a fresh check of the whole plant first, but the page goes to the
// print preview instead of a file.
void PlantWindow::PrintReport() {
    if (Running()) return;
    Check(AllRows(),
          [this](const std::vector<velt::ModuleCheck>& checks, std::chrono::system_clock::time_point time) {
              QTextDocument report;
              report.setHtml(ToQt(ReportHtml(checks, time)));
              PreviewAndPrint(report, QStringLiteral("Print Plant Report"), this);
          });
}

// Joins two sources: the checks are those of the run just made, the backups are read from the log
// now.
std::string PlantWindow::ReportHtml(const std::vector<velt::ModuleCheck>& checks,
                                    std::chrono::system_clock::time_point time) const {
    std::vector<std::string> notes;  // the report shows what it could read of the log
    const auto backups = LogOf(velt::kBackupLogName, notes);
    return velt::PlantReportHtml({inventory_, checks, &backups, time, velt::DisplayNameOf(place_.Path)});
}

// Nothing is changed until the dialog is accepted. Then the new values go to place_, the rows are
// brought up to date, and PlaceChanged lets the owner of the remembered settings save them.
void PlantWindow::EditSettings() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("plantSettings"));
    dialog.setWindowTitle(QStringLiteral("Plant Settings"));
    auto* form = new QFormLayout(&dialog);
    // Shows the folder in effect, so the default one appears here in full even though the setting
    // itself is empty.
    auto* folder = new QLineEdit(ToQt(velt::BackupsDirOf(place_)), &dialog);
    folder->setObjectName(QStringLiteral("backupFolder"));
    folder->setMinimumWidth(360);
    folder->setWhatsThis(QStringLiteral(
        "Where this plant's backups, their history and the logs are kept; the folder \"backups\" beside the "
        "inventory unless another is chosen. Remembered for this inventory."));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), &dialog);
    connect(browse, &QPushButton::clicked, &dialog, [&dialog, folder] {
        const QString chosen =
            QFileDialog::getExistingDirectory(&dialog, QStringLiteral("Backup Folder"), folder->text());
        // The folder dialog gives an empty text when cancelled; the field then keeps what it had.
        if (!chosen.isEmpty()) folder->setText(QDir::toNativeSeparators(chosen));
    });
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder, 1);
    folderRow->addWidget(browse);
    auto* folderLabel = new QLabel(QStringLiteral("Backup &folder:"), &dialog);
    folderLabel->setBuddy(folder);
    form->addRow(folderLabel, folderRow);
    auto* days = new QSpinBox(&dialog);
    days->setObjectName(QStringLiteral("staleDays"));
    days->setRange(1, 3650);
    days->setSuffix(QStringLiteral(" days"));
    days->setValue(table_->StaleDays());
    days->setWhatsThis(
        QStringLiteral("A module whose last backup is this old, or that has none, shows its "
                       "last backup in red with its age."));
    form->addRow(QStringLiteral("Backup is &stale after:"), days);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return;

    // A copy of the place without its own folder, to learn what the default folder would be. For
    // an inventory C:\plant\line.csv that is C:\plant\backups: if the field holds just that, or is
    // empty, the setting is stored as empty and keeps meaning "beside the inventory".
    velt::InventoryPlace beside = place_;
    beside.BackupsDir.clear();
    const std::string chosen = FromQt(folder->text().trimmed());
    const std::string dir = chosen.empty() || chosen == velt::BackupsDirOf(beside) ? "" : chosen;
    const bool moved = dir != place_.BackupsDir;
    place_.BackupsDir = dir;
    place_.StaleDays = days->value();
    // Another folder means other logs, so the whole table is built again, with the new stale days
    // taken from place_; hence place_ is set first. With the folder unchanged, or during a run,
    // just the age limit is applied and the rows keep their results.
    if (moved && !Running())
        ReloadLogs();
    else
        model_->ResetRows([this] { table_->SetStaleDays(place_.StaleDays); });
    Q_EMIT PlaceChanged(place_);
}

// Builds the table anew from inventory_ and the two logs, then refreshes what depends on it:
// folder line, notes, summary, schedule and row commands. Results that are not in the logs are
// lost with the old rows.
void PlantWindow::ReloadLogs() {
    // Taken before the logs are read. A line written during the reading then gives a different
    // stamp, and the next timer call reads again; taken afterwards, that line could be missed.
    logsSeen_ = LogsStamp();
    // Modules left out by a '#' are named first.
    std::vector<std::string> notes = inventory_.CommentedOut;
    const auto checks = LogOf(velt::kCheckLogName, notes);
    const auto backups = LogOf(velt::kBackupLogName, notes);
    // The table is replaced inside the model's reset, so the view does not go on using indexes of
    // the old rows.
    model_->ResetRows([&] {
        *table_ = velt::PlantTable(inventory_, checks, backups, velt::SystemNow(), place_.StaleDays);
    });
    folder_->setText(QStringLiteral("Backup folder: %1").arg(ShownText(velt::BackupsDirOf(place_))));
    ShowNotes(notes);
    ShowSummary();
    ShowSchedule();
    UpdateRowActions();
}

// Refused during a run, as a save would replace the inventory and the table under it. The editor
// loads the file itself instead of taking inventory_, so it starts from what is on disk now.
void PlantWindow::EditInventory(const std::optional<velt::InventoryRow>& add) {
    if (Running()) return;
    velt::InventoryEditor editor;
    if (auto error = editor.Load(place_.Path)) {
        host_->Ask(*error, "Edit Inventory", velt::MsgButtons::Ok, velt::MsgIcon::Warning);
        return;
    }
    InventoryEditorDialog dialog(std::move(editor), *host_, this);
    if (add) dialog.AddRow(*add);
    // Connected before the dialog runs, so the window follows a save at once, even while the
    // dialog is still open.
    connect(&dialog, &InventoryEditorDialog::Saved, this, &PlantWindow::ReloadInventory);
    dialog.exec();
}

// Loads into a local inventory first: if the file does not read, the error goes to the note and
// the window keeps the inventory and rows it had.
void PlantWindow::ReloadInventory() {
    velt::Inventory inventory;
    if (auto error = velt::LoadInventory(place_.Path, velt::kDefaultModulePort, inventory, true)) {
        ShowNote(*error);
        return;
    }
    inventory_ = std::move(inventory);
    ReloadLogs();
    // Clearing and refilling the box changes its current entry, which would signal in the middle
    // of the rebuild. With signals held back, the filter is applied once at the end.
    filterTag_->blockSignals(true);
    filterTag_->clear();
    // The shown text is "(all)" but its data is empty. Being the first entry added, it becomes the
    // current one, so a tag chosen before the reload is dropped.
    filterTag_->addItem(QStringLiteral("(all)"), QString());
    for (const auto& tag : table_->Tags()) filterTag_->addItem(ShownText(tag), ToQt(tag));
    filterTag_->blockSignals(false);
    ApplyFilter();
}
