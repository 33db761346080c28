#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plant/BackupLog.h"
#include "plant/Inventory.h"
#include "plant/PlantBackup.h"
#include "plant/PlantCheck.h"
#include "platform/ErrorText.h"

namespace velt {

// How long a hook may run before it is ended.
inline constexpr int kHookTimeLimitMs = 60000;

// The log of plant check in the folder of --backups, in the columns of the backup log.
inline constexpr const char* kCheckLogName = "check-log.csv";

// Appends the check of a module at the time stamp to the check log in folder dir (made when missing):
// the result column is the state's key ("same", "differs", "unreachable", ...), changed is "no", the
// differences are counted for a module that differs, the message is the state's text, and the reported
// name is the name the module gave; by: who ran the check.
ErrorText AppendCheckLog(const std::string& dir, const std::string& stamp, const InventoryModule& module,
                         const ModuleCheck& check, const RunBy& by);

// A hook's command as one option gives it: words between blanks; a word in double quotes may hold
// blanks (a quote inside it is written twice). Nothing else means anything: no shell ever runs it.
ErrorText SplitCommandWords(std::string_view text, std::vector<std::string>& words);

// The programs to run for unattended runs; an empty command is not run.
struct PlantHooks {
    std::vector<std::string> OnChange;   // for each module whose state changed since the last run
    std::vector<std::string> OnFailure;  // for each module that newly failed
    int TimeLimitMs = kHookTimeLimitMs;

    [[nodiscard]] bool Any() const { return !OnChange.empty() || !OnFailure.empty(); }
};

// One module's end in a run, as the hooks are told of it.
struct HookModule {
    std::string State;     // the state's key: "differs", "unreachable", "changed", ...
    std::string Result;    // the log's result column, which the next run compares with
    bool Failed = false;   // not checked or not backed up
    bool Changed = false;  // a backup found another configuration in the module
    std::string Message;   // the state as the module's line shows it
    std::string File;      // the approved file (check) or the backup file (backup)
};

// The module as a check or a backup (into dir) ended it.
HookModule HookModuleOf(const InventoryModule& module, const ModuleCheck& check);
HookModule HookModuleOf(const std::string& dir, const InventoryModule& module, const ModuleBackup& backup);
// Whether the run was stopped before the module was done: the hooks hear nothing of it.
bool Stopped(const ModuleCheck& check);
bool Stopped(const ModuleBackup& backup);

// Collects the modules of a run and, at its end, runs the hooks: --on-change for each module whose
// result differs from its last line in the log before the run (or whose configuration a backup found
// changed), --on-failure for each module that failed and had not failed so before (or has no line).
// A module met for the first time is no change. Each hook runs by its argument vector with the module
// in VELT_MODULE, VELT_ADDRESS, VELT_STATE, VELT_MESSAGE and VELT_FILE, one after the other, each ended
// at the time limit.
class PlantNotifier {
  public:
    PlantNotifier(PlantHooks hooks, std::map<std::string, ModuleLogSummary> before)
        : hooks_(std::move(hooks)), before_(std::move(before)) {}

    void Add(const InventoryModule& module, HookModule state);
    // Runs the hooks; what went wrong with them, one message each ("--on-change for 'M': exit code 3:
    // OUTPUT"). Nothing else depends on them.
    std::vector<std::string> Run();

  private:
    struct Call {
        const std::vector<std::string>* Command = nullptr;
        const char* Option = "";
        InventoryModule Module;
        HookModule State;
    };
    PlantHooks hooks_;
    std::map<std::string, ModuleLogSummary> before_;
    std::vector<Call> calls_;
};

}  // namespace velt
