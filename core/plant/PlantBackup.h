#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plant/Inventory.h"
#include "plant/ModuleReader.h"
#include "plant/PlantOptions.h"
#include "platform/ErrorText.h"

namespace velt {

inline constexpr const char* kBackupLockName = "backup.lock";
inline constexpr const char* kHistoryFolder = "history";

enum class BackupState {
    Unchanged,  // the module runs what its last backup holds
    Changed,    // a new backup was written, the previous one kept in the history
    First,      // the module's first backup
    Unreachable,
    NotAdapter,
    ReadFailed,
    NotWritten,  // read, but the backup could not be written; the last one stays
    Cancelled,
    NotStarted,
};

struct ModuleBackup {
    BackupState State = BackupState::NotStarted;
    std::string Message;         // why it was not backed up (UTF-8)
    int Differences = -1;        // against the previous backup; -1 when there was none to compare with
    std::string HistoryFile;     // Changed: where the previous backup went, relative to the folder
    bool HasBackup = false;      // not backed up: whether an earlier backup of the module is there
    std::string ReportedName{};  // the name the module gave (UTF-8); empty when none
};

// The state as a module's line shows it: "unchanged", "changed: 2 differences (previous in
// history/...)", "first backup", "unreachable: MESSAGE (last backup kept)", "... (no backup yet)"
std::string BackupStateText(const ModuleBackup& backup);
// The state's name in JSON documents: "unchanged", "changed", "first", "unreachable", ...
const char* BackupStateKey(BackupState state);
// The log's result column: "ok", or why the module has no new backup ("unreachable", ...).
const char* BackupLogResult(BackupState state);

struct BackupSummary {
    int Modules = 0;
    int Unchanged = 0;
    int Changed = 0;  // first backups included
    int Failed = 0;
    int Stopped = 0;

    void Add(const ModuleBackup& backup);
    // "3 modules: 1 unchanged, 1 changed, 1 not backed up".
    [[nodiscard]] std::string Text() const;
    // As plant check: 0 all unchanged, 1 some changed, 2 some not backed up.
    [[nodiscard]] int ExitCode() const;
};

// What a backup run did as a whole.
struct BackupRun {
    ErrorText Refused;  // the run did not start (the folder is locked or cannot be made): nothing done
    BackupSummary Summary;
    std::vector<std::string> ChangedModules;
    std::vector<std::string> ChangedFiles;  // relative to the folder, '/' separated
    std::vector<std::string> Problems;      // what went wrong beside the modules (the log, git)
    bool Committed = false;                 // --git: the changes were committed
    bool CommitFailed = false;              // --git: git did not commit them (why is among the problems)
};

// Keeps text, a version of the module's configuration, in the folder's history:
// DIR/history/NAME/STAMP.VeltAbRioAdpt, or the first of STAMP_002, STAMP_003... that is free, taken in
// one step so that no earlier version is ever overwritten. historyFile is the name relative to dir,
// '/' separated.
ErrorText KeepInHistory(const std::string& dir, const std::string& moduleName, const std::string& stamp,
                        std::string_view text, std::string& historyFile);

// Uploads every module of the plant (options.Jobs at once) into the folder dir: DIR/NAME.VeltAbRioAdpt
// is written (atomically) only when the module's configuration changed, the version it replaces going
// to DIR/history/NAME/STAMP.VeltAbRioAdpt (STAMP the run's UTC time); a module that fails keeps its
// last backup as it is. Each module's line goes to DIR/backup-log.csv and to onModule, in inventory
// order. A second run on the same folder at the same time is refused. With git, the changed files
// and the log are committed to the git work tree that holds dir. Only read commands reach the modules.
// onDone (when given) hears of each module on the thread that backed it up, as soon as it is done, in
// no particular order.
BackupRun BackupPlant(const Inventory& inventory, const std::string& dir, bool git,
                      const PlantOptions& options,
                      const std::function<void(const InventoryModule&, const ModuleBackup&)>& onModule,
                      const std::function<void(size_t index, const ModuleBackup&)>& onDone = {});

}  // namespace velt
