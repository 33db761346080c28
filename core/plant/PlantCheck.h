#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compare/ConfigDiff.h"
#include "plant/Inventory.h"
#include "plant/ModuleReader.h"
#include "plant/PlantOptions.h"

namespace velt {

// Exit codes of the plant commands, as diff(1) has them: all the same (or backed up unchanged), some
// differ (or changed), some could not be checked (2 wins over 1).
inline constexpr int kPlantExitSame = 0;
inline constexpr int kPlantExitDiffers = 1;
inline constexpr int kPlantExitNotChecked = 2;

enum class CheckState {
    Same,               // the module runs its approved configuration
    Differs,            // it runs another one
    NoApprovedFile,     // the inventory names no approved file for it
    ApprovedFileError,  // the approved file did not read
    Unreachable,
    NotAdapter,
    ReadFailed,
    Cancelled,   // stopped while it was being checked
    NotStarted,  // stopped before it was started
};

struct ModuleCheck {
    CheckState State = CheckState::NotStarted;
    std::string Message;                        // why it was not checked (UTF-8)
    std::vector<ConfigDifference> Differences;  // A: the approved file, B: the module
    std::string ReportedName{};                 // the name the module gave (UTF-8); empty when none
};

// The state as a module's line shows it: "same", "differs: 3 differences", "no approved file",
// "unreachable: MESSAGE", "not an adapter module: MESSAGE", ...
std::string CheckStateText(const ModuleCheck& check);
// "1 difference", "3 differences".
std::string DifferenceCount(size_t count);
// The state's name in JSON documents: "same", "differs", "noApprovedFile", ...
const char* CheckStateKey(CheckState state);

// The counts of a check, its summary line and its exit code.
struct CheckSummary {
    int Modules = 0;
    int Same = 0;
    int Differ = 0;
    int NoApprovedFile = 0;
    int NotChecked = 0;  // the approved file or the module could not be read
    int Stopped = 0;     // cancelled, or never started

    void Add(const ModuleCheck& check);
    // "3 modules: 1 same, 1 differs, 1 not checked".
    [[nodiscard]] std::string Text() const;
    // A module without an approved file could not be checked against one: it counts as not checked.
    [[nodiscard]] int ExitCode() const;
};

// Reads the module and compares it with its approved file.
ModuleCheck CheckOneModule(ModuleReader& reader, const InventoryModule& module);

// Checks every module of the plant, options.Jobs at once; onModule gets each result in inventory
// order, on the calling thread, as soon as it and the modules before it are done. onDone (when given)
// gets each result of a module that was started as soon as it is done, whatever its place, on the
// thread that checked it (several at once). Returns the counts.
CheckSummary CheckPlant(const Inventory& inventory, const PlantOptions& options,
                        const std::function<void(const InventoryModule&, const ModuleCheck&)>& onModule,
                        const std::function<void(size_t index, const ModuleCheck&)>& onDone = {});

}  // namespace velt
