#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compare/ConfigDiff.h"
#include "plant/Inventory.h"
#include "plant/PlantOptions.h"
#include "platform/ErrorText.h"

namespace velt {

// A version of a module's configuration that a restore can write.
struct RestoreVersion {
    std::string Label;  // how messages and the log name it: "the approved file", "version 20240301T020000Z"
    std::string Path;   // the file
};

// The module's approved file, as its inventory line names it; refused when it names none.
ErrorText ApprovedVersion(const InventoryModule& module, RestoreVersion& version);
// Why the approved file that the inventory names is not there to open ("the approved file of 'M' is
// missing: PATH"); nothing when it is there, or when the inventory names none.
ErrorText MissingApprovedFile(const InventoryModule& module);
// One of the module's versions in the history of the backup folder dir, by its stamp as the history
// file is named ("20240301T020000Z", "20240301T020000Z_002", and "20240301T020000Z-2" as the release
// before named it). Anything else is refused, and so is a stamp that names no version of the module.
ErrorText HistoryVersion(const std::string& dir, const InventoryModule& module, const std::string& stamp,
                         RestoreVersion& version);

// The name a module gave at an earlier run, as the logs in the backup folder keep it.
struct EarlierName {
    std::string Name;        // empty when no run kept one
    bool FromCheck = false;  // given at a check, else at a good backup
};

// The name the module gave at its last good backup or at its last check that kept one, whichever came
// later, from the backup log and the check log in the backup folder dir (a log not there yet keeps
// none). Why a log did not read, else nothing.
ErrorText EarlierReportedName(const std::string& dir, const std::string& moduleName, EarlierName& earlier);

// What the user confirms before anything is written.
struct RestorePlan {
    const InventoryModule& Module;
    const RestoreVersion& Version;
    const std::vector<ConfigDifference>& Differences;  // A: what the module holds now, B: the version
    // The version holds no rack and no BT module (a 0-byte file reads so): writing it clears the module.
    bool ClearsModule = false;
    // The name the module gives now, as the logs keep names (VisibleText); empty when it gives none.
    std::string ReportedName = {};
    EarlierName Earlier = {};

    // The module calls itself otherwise than at its last good backup or check: another module may stand
    // at the address (two addresses swapped, a module moved). A module that gives no name (a new or
    // replaced one) or of which no name was kept is no such case.
    [[nodiscard]] bool NameChanged() const {
        return !ReportedName.empty() && !Earlier.Name.empty() && ReportedName != Earlier.Name;
    }
};

// "the module at A now calls itself 'X'; at its last backup it called itself 'Y'" ("at its last check"
// when the earlier name came from a check).
std::string NameChangeText(const RestorePlan& plan);

// The question that names what is about to be written where: "Write the approved file to 'M' at A? Its
// configuration is replaced (2 differences)."; a module that calls itself otherwise than before says
// so first, and a version that clears the module says so before the question.
std::string RestoreQuestion(const RestorePlan& plan);

enum class RestoreState {
    Restored,     // written, read back and found equal to the version
    AlreadyHeld,  // the module holds the version already: nothing written
    Refused,      // nothing written: the version, the module or the logs did not read, another device
                  // answered, the folder is in use, the run was stopped
    Declined,     // nothing written: the user said no
    Failed,       // the write failed, or the module holds something else after it
};

struct RestoreResult {
    RestoreState State = RestoreState::Refused;
    std::string Message;                        // why it was refused or failed (UTF-8)
    std::vector<ConfigDifference> Differences;  // A: what the module held, B: the version
    std::string HistoryFile;                    // where what the module held went, relative to the folder
};

// The result as the module's line shows it: "restored the approved file: 3 differences written, read
// back the same (previous in history/...)", "not restored: MESSAGE; nothing written", ...
std::string RestoreResultText(const RestoreResult& result, const RestoreVersion& version);

// Writes version to the module, with the guards that make a wrong write hard: the version must read;
// the module is identified and read (another device is refused); the differences between what it
// holds and the version, and the name it gives beside the one it gave before, go to confirm, and
// nothing is written unless it says yes; what the module holds goes into the history of the backup
// folder dir first, so that a restore can be undone; the write is the download's; the module is read
// back and the restore succeeds only when it holds the version. Every write that was begun leaves a line in
// the folder's backup log. After the answer the folder is locked against backups (waiting for one that holds
// it), and the module is read again: when it holds anything else than the question showed, nothing is
// written. The cancel signal stops the restore only before the write: once begun, the write and its read-back
// run to their end, so that the result and the log tell what the module holds. One module; confirm runs on
// the calling thread.
RestoreResult RestoreModule(const InventoryModule& module, const RestoreVersion& version,
                            const std::string& dir, const PlantOptions& options,
                            const std::function<bool(const RestorePlan&)>& confirm);

// With --git: commits what the restore kept (its history file) and the backup log, which has its line, to
// the git work tree that holds dir, as a backup's changes are committed. Nothing when the restore kept
// nothing (nothing was written) or when committed; else why not.
ErrorText CommitRestore(const std::string& dir, const InventoryModule& module, const RestoreVersion& version,
                        const RestoreResult& result);

}  // namespace velt
