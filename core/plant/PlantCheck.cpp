/*
 * Compares the configuration each module runs with the approved file the inventory names for it.
 * CheckPlant lets RunInOrder spread the modules over several readers; each result waits in its
 * slot until the in-order step counts it and passes it to onModule. CheckOneModule does the
 * comparison for one module, and CheckSummary turns the counts into a line and an exit code. The
 * modules and the approved files are only read here.
 */
#include "plant/PlantCheck.h"

#include <memory>
#include <optional>

#include "plant/OrderedRun.h"
#include "platform/Format.h"

namespace velt {
namespace {

// ReadFailure::None would fall into the default as well, so this is called only after a read is
// known to have failed.
CheckState StateOfFailure(ReadFailure failure) {
    switch (failure) {
        case ReadFailure::NotAdapter:
            return CheckState::NotAdapter;
        case ReadFailure::ReadFailed:
            return CheckState::ReadFailed;
        case ReadFailure::Cancelled:
            return CheckState::Cancelled;
        default:
            return CheckState::Unreachable;
    }
}

// The singular is for exactly 1, so zero gives "0 differences". The words may be verbs too:
// CheckSummary::Text uses it for "1 differs" and "2 differ".
std::string Count(int n, const char* one, const char* many) {
    return Format("%d %s", n, n == 1 ? one : many);
}

}  // namespace

std::string DifferenceCount(size_t count) {
    return Count(static_cast<int>(count), "difference", "differences");
}

// Cancelled drops its Message and shows just "stopped"; the states that failed append theirs to
// say why.
std::string CheckStateText(const ModuleCheck& check) {
    switch (check.State) {
        case CheckState::Same:
            return "same";
        case CheckState::Differs:
            return "differs: " + DifferenceCount(check.Differences.size());
        case CheckState::NoApprovedFile:
            return "no approved file";
        case CheckState::ApprovedFileError:
            return "approved file not read: " + check.Message;
        case CheckState::Unreachable:
            return "unreachable: " + check.Message;
        case CheckState::NotAdapter:
            return "not an adapter module: " + check.Message;
        case CheckState::ReadFailed:
            return "not read: " + check.Message;
        case CheckState::Cancelled:
            return "stopped";
        case CheckState::NotStarted:
            return "not started";
    }
    return {};
}

// These keys also fill the result column of the check log and are compared with the next run's
// keys in PlantHooks.cpp, so changing one makes every module last logged with it look changed.
const char* CheckStateKey(CheckState state) {
    switch (state) {
        case CheckState::Same:
            return "same";
        case CheckState::Differs:
            return "differs";
        case CheckState::NoApprovedFile:
            return "noApprovedFile";
        case CheckState::ApprovedFileError:
            return "approvedFileError";
        case CheckState::Unreachable:
            return "unreachable";
        case CheckState::NotAdapter:
            return "notAdapter";
        case CheckState::ReadFailed:
            return "readFailed";
        case CheckState::Cancelled:
            return "stopped";
        case CheckState::NotStarted:
            return "notStarted";
    }
    return "";
}

void CheckSummary::Add(const ModuleCheck& check) {
    ++Modules;
    switch (check.State) {
        case CheckState::Same:
            ++Same;
            break;
        case CheckState::Differs:
            ++Differ;
            break;
        case CheckState::NoApprovedFile:
            ++NoApprovedFile;
            break;
        case CheckState::Cancelled:
        case CheckState::NotStarted:
            ++Stopped;
            break;
        // Takes the unread approved file, Unreachable, NotAdapter and ReadFailed. A new state
        // without a case of its own would land here too and raise the exit code to 2.
        default:
            ++NotChecked;
    }
}

// The same count is shown even at zero, the others only when there is something to tell: two
// modules that both differ give "2 modules: 0 same, 2 differ".
std::string CheckSummary::Text() const {
    std::string text = Count(Modules, "module", "modules") + ": " + Format("%d same", Same);
    if (Differ > 0) text += ", " + Count(Differ, "differs", "differ");
    if (NoApprovedFile > 0) text += Format(", %d without approved file", NoApprovedFile);
    if (NotChecked > 0) text += Format(", %d not checked", NotChecked);
    if (Stopped > 0) text += Format(", %d stopped before the end", Stopped);
    return text;
}

// Whatever kept a module from being compared is tested before the differences, so one unchecked
// module gives 2 even when others differ.
int CheckSummary::ExitCode() const {
    if (NotChecked > 0 || NoApprovedFile > 0 || Stopped > 0) return kPlantExitNotChecked;
    return Differ > 0 ? kPlantExitDiffers : kPlantExitSame;
}

// The module is read before its approved file is looked at. A module that has no approved file and
// does not answer is therefore reported as unreachable, and the name it gave is known for every
// later outcome.
ModuleCheck CheckOneModule(ModuleReader& reader, const InventoryModule& module) {
    const ModuleRead read = reader.Read(module);
    const std::string name = reader.ReportedName();
    if (read.Failure != ReadFailure::None) return {StateOfFailure(read.Failure), read.Message, {}, name};
    if (module.File.empty()) return {CheckState::NoApprovedFile, {}, {}, name};
    if (auto error = reader.ReadFile(module.FilePath))
        return {CheckState::ApprovedFileError, *error, {}, name};
    // The approved file goes in first, which makes it side A of each difference and the module
    // side B. Same is only assumed until the list turns out not to be empty.
    ModuleCheck check{CheckState::Same, {}, DiffConfigs(reader.File(), reader.Module()), name};
    if (!check.Differences.empty()) check.State = CheckState::Differs;
    return check;
}

CheckSummary CheckPlant(const Inventory& inventory, const PlantOptions& options,
                        const std::function<void(const InventoryModule&, const ModuleCheck&)>& onModule,
                        const std::function<void(size_t index, const ModuleCheck&)>& onDone) {
    // A reference into the inventory, used by the workers as well, so the inventory must not
    // change during the run.
    const auto& modules = inventory.Modules;
    // Each result waits here until it is its turn; only the differences stay, no model.
    std::vector<std::optional<ModuleCheck>> results(modules.size());
    CheckSummary summary;
    ModuleReaders readers(options);
    RunInOrder(
        modules.size(), options.Jobs, options.Cancel,
        [&]() -> ItemWork {
            // The work keeps this pointer by value, since the local ends with the factory call; a
            // reader is used only by the work function it was added for.
            ModuleReader* reader = &readers.Add();
            return [&, reader](size_t i) {
                results[i] = CheckOneModule(*reader, modules[i]);
                if (onDone) onDone(i, *results[i]);
            };
        },
        [&](size_t i, bool started) {
            // Without a start there is no result to take out, and the default ModuleCheck already
            // says NotStarted.
            ModuleCheck check = started ? std::move(*results[i]) : ModuleCheck{};
            // Moving out of the optional leaves it engaged; the reset empties the slot, so
            // finished modules hold no differences while later ones still run.
            results[i].reset();
            summary.Add(check);
            if (onModule) onModule(modules[i], check);
        },
        [&](size_t finished) {
            if (options.Progress) options.Progress(finished, modules.size());
        });
    return summary;
}

}  // namespace velt
