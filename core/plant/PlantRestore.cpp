/*
 * Writes a chosen version of a configuration to one module and tells what came of it.
 * ApprovedVersion or HistoryVersion picks the file, RestoreModule does the work, RestoreResultText
 * words the outcome and CommitRestore commits what was kept. RestoreModule works on one
 * ModuleReader, whose File() is the version and whose Module() is the state last read from the
 * module. It compares the two before asking, after locking and after writing. A filled HistoryFile
 * in the result tells the later steps that the old state was kept.
 */
#include "plant/PlantRestore.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "files/ConfigWriter.h"
#include "plant/BackupLock.h"
#include "plant/BackupLog.h"
#include "plant/GitCommit.h"
#include "plant/ModuleFileName.h"
#include "plant/ModuleHistory.h"
#include "plant/ModuleReader.h"
#include "plant/PlantBackup.h"
#include "plant/PlantCheck.h"
#include "plant/PlantHooks.h"
#include "plant/UtcTime.h"
#include "platform/FileLock.h"
#include "platform/Format.h"
#include "platform/PathNames.h"
#include "platform/VisibleText.h"

namespace velt {
namespace {

// A message of the download's boxes on one line.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Empty when nothing was kept, so callers can append it without a test of their own.
std::string PreviousIn(const RestoreResult& result) {
    return result.HistoryFile.empty() ? std::string() : " (previous in " + result.HistoryFile + ")";
}

// Leaves HistoryFile empty, which is what makes CommitRestore do nothing for such a result.
RestoreResult Refused(std::string message) {
    return {RestoreState::Refused, std::move(message), {}, {}};
}

// No rack and no BT module: what a 0-byte or cleared file reads as.
bool IsEmptyConfiguration(const RioModel& model) {
    // Racks and BT modules are both looked at: a single non-zero rack entry is enough for the
    // version not to count as empty.
    for (const auto entry : model.Cfg.RackTbl)
        if (entry != 0) return false;
    for (int i = 0; i < kBtModCount; ++i)
        if (model.BtMod(i).IsDefined()) return false;
    return true;
}

}  // namespace

// Only fills in the label and path; whether the file is there is MissingApprovedFile's question.
// On refusal version stays as it was.
ErrorText ApprovedVersion(const InventoryModule& module, RestoreVersion& version) {
    if (module.FilePath.empty()) return "'" + module.Name + "' has no approved file in the inventory";
    version = {"the approved file", module.FilePath};
    return std::nullopt;
}

ErrorText MissingApprovedFile(const InventoryModule& module) {
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be looked up because of
    // an error is reported as missing too.
    if (module.FilePath.empty() || std::filesystem::exists(FsPath(module.FilePath), ec)) return std::nullopt;
    return "the approved file of '" + module.Name + "' is missing: " + module.FilePath;
}

ErrorText HistoryVersion(const std::string& dir, const InventoryModule& module, const std::string& stamp,
                         RestoreVersion& version) {
    // Checked before the path is built, because the stamp becomes part of a file name there and
    // comes from the caller as free text.
    if (!IsHistoryStamp(stamp))
        return "'" + stamp + "' is not a version's stamp (YYYYMMDDTHHMMSSZ, as the history names it)";
    const std::string path =
        PathInFolder(dir, std::string(kHistoryFolder) + "/" + module.Name + "/" + ModuleFileName(stamp));
    std::error_code ec;
    // A folder with the version's name does not count as a version.
    if (!std::filesystem::is_regular_file(FsPath(path), ec))
        return "'" + module.Name + "' has no version " + stamp + " (no file '" + path + "')";
    version = {"version " + stamp, path};
    return std::nullopt;
}

ErrorText EarlierReportedName(const std::string& dir, const std::string& moduleName, EarlierName& earlier) {
    // Cleared first, so that an error below leaves no name from an earlier call behind.
    earlier = {};
    std::map<std::string, ModuleLogSummary> backups;
    std::map<std::string, ModuleLogSummary> checks;
    if (auto error = ReadLogSummary(dir, kBackupLogName, backups)) return error;
    if (auto error = ReadLogSummary(dir, kCheckLogName, checks)) return error;
    // A module that a log does not mention keeps these defaults. When both times are equal the
    // backup's name is taken, since the check has to be strictly later to win.
    ReportedNameAt backup;
    ReportedNameAt check;
    if (const auto b = backups.find(moduleName); b != backups.end()) backup = b->second.LastOkName;
    if (const auto c = checks.find(moduleName); c != checks.end()) check = c->second.LastName;
    // The stamps sort as the times they name.
    if (check.Time > backup.Time)
        earlier = {check.Name, true};
    else
        earlier = {backup.Name, false};
    return std::nullopt;
}

// Meant for a plan whose NameChanged() is true; otherwise one of the quoted names may be empty or
// both the same. It begins in lower case, and RestoreQuestion raises the first letter.
std::string NameChangeText(const RestorePlan& plan) {
    return "the module at " + plan.Module.AddressText() + " now calls itself '" + plan.ReportedName +
           "'; at its last " + (plan.Earlier.FromCheck ? "check" : "backup") + " it called itself '" +
           plan.Earlier.Name + "'";
}

std::string RestoreQuestion(const RestorePlan& plan) {
    const std::string name = plan.NameChanged() ? NameChangeText(plan) + ". " : std::string();
    const std::string clears = plan.ClearsModule ? plan.Version.Label +
                                                       " is an empty configuration (no rack, no BT module): "
                                                       "writing it clears the module. "
                                                 : std::string();
    // With a label of "the approved file" and an empty version the text starts "the approved file
    // is an empty configuration", which becomes "The approved file is ..." below. Without a
    // warning it starts with "Write" and is left alone.
    std::string text = name + clears + "Write " + plan.Version.Label + " to '" + plan.Module.Name + "' at " +
                       plan.Module.AddressText() + "? Its configuration is replaced (" +
                       DifferenceCount(plan.Differences.size()) + ").";
    // The warnings put before the question begin with words that begin no sentence elsewhere.
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Message depends on the state: for Refused and Failed it is the reason, while for Restored it is
// empty unless the backup log could not be written.
std::string RestoreResultText(const RestoreResult& result, const RestoreVersion& version) {
    switch (result.State) {
        case RestoreState::Restored:
            return "restored " + version.Label + ": " + DifferenceCount(result.Differences.size()) +
                   " written, read back the same" + PreviousIn(result) +
                   (result.Message.empty() ? "" : "; " + result.Message);
        case RestoreState::AlreadyHeld:
            return "already holds " + version.Label + "; nothing written";
        case RestoreState::Refused:
            return "not restored: " + result.Message + "; nothing written";
        case RestoreState::Declined:
            return "not restored: not confirmed; nothing written";
        case RestoreState::Failed:
            return "not restored: " + result.Message + PreviousIn(result);
    }
    return {};
}

RestoreResult RestoreModule(const InventoryModule& module, const RestoreVersion& version,
                            const std::string& dir, const PlantOptions& options,
                            const std::function<bool(const RestorePlan&)>& confirm) {
    std::error_code ec;
    // Makes dir as well when it is not there; folders that exist already are no error. The history
    // file, the log and the lock below need the folder.
    std::filesystem::create_directories(FsPath(PathInFolder(dir, kHistoryFolder)), ec);
    if (ec)
        return Refused("cannot make the folder '" + PathInFolder(dir, kHistoryFolder) + "': " + ec.message());
    ModuleReader reader(options);
    // Fills File() before the module is contacted, so a version that does not read is refused
    // without opening a link.
    if (auto error = reader.ReadFile(version.Path))
        return Refused(version.Label + " did not read: " + *error);
    EarlierName earlier;
    // A log that does not read refuses the restore, as the warning about a changed name could not
    // be relied on without it.
    if (auto error = EarlierReportedName(dir, module.Name, earlier)) return Refused(*error);
    const ModuleRead before = reader.Read(module);
    switch (before.Failure) {
        case ReadFailure::None:
            break;
        case ReadFailure::NotAdapter:
            return Refused("not an adapter module: " + before.Message);
        case ReadFailure::Cancelled:
            return Refused("stopped");
        default:
            return Refused(before.Message);
    }

    // The module is side A and the version side B, as RestoreResult and RestorePlan promise. The
    // state starts as Restored and keeps that value unless a step below changes it.
    RestoreResult result{RestoreState::Restored, {}, DiffConfigs(reader.Module(), reader.File()), {}};
    // Returns before the question, so this outcome asks nothing, keeps nothing in the history and
    // adds no log line.
    if (result.Differences.empty()) {
        result.State = RestoreState::AlreadyHeld;
        return result;
    }
    // Compared as the logs keep names, so that a name with control characters compares as it was kept.
    const std::string reportedName = VisibleText(reader.ReportedName());
    // An empty confirm counts as no. The plan refers to module, version and result.Differences
    // instead of copying them, so confirm must not keep it beyond the call.
    if (!confirm || !confirm(RestorePlan{module, version, result.Differences,
                                         IsEmptyConfiguration(reader.File()), reportedName, earlier})) {
        result.State = RestoreState::Declined;
        return result;
    }
    // The question may have waited a long time, and the signal may have been raised meanwhile.
    if (options.Cancelled()) return Refused("stopped");

    // The folder is locked from the answer on, not while the question waits: a backup of the same
    // folder would take the module's state in the middle of the write, and a backup that meets the
    // lock waits for it.
    FileLock lock;
    bool busy = false;
    // The lock object lives to the end of the function, so the second read, the write, the
    // read-back and the log line all fall under it. A wait ended by the cancel signal is reported
    // as a stop, not as a busy folder.
    if (auto error = LockBackupFolder(dir, options, lock, busy))
        return Refused(options.Cancelled() ? std::string("stopped") : *error);
    // What the question showed is what is replaced: the module is read again, and anything else it holds
    // now (another program wrote it meanwhile) stops the restore.
    const auto shown = std::make_unique<RioModel>(reader.Module());
    // Read replaces what Module() gives, hence the copy in shown.
    if (const ModuleRead again = reader.Read(module); again.Failure != ReadFailure::None)
        return Refused(again.Failure == ReadFailure::Cancelled ? std::string("stopped") : again.Message);
    // Compared with what was shown, not with the version: even a change that brought the module
    // closer to the version stops the restore, since the confirmed differences no longer hold.
    if (const auto changed = DiffConfigs(*shown, reader.Module()); !changed.empty())
        return Refused("the module changed after the question was asked (" + DifferenceCount(changed.size()) +
                       ")");
    // The last moment a stop leaves the module and the folder as they were.
    if (options.Cancelled()) return Refused("stopped");

    // What the module holds is kept before anything is written: the way back.
    const std::string stamp = UtcStamp(options.Clock());
    // Keeps the state from the second read, taken under the lock. The same stamp goes into the log
    // line, which ties that line to its history file.
    if (auto error =
            KeepInHistory(dir, module.Name, stamp, WriteConfig(reader.Module()), result.HistoryFile)) {
        result.State = RestoreState::Refused;
        result.Message = "what the module holds could not be kept: " + *error;
        return result;
    }

    // The steps form one chain: ReadBack runs only after a good write, and the comparison only
    // after a good read-back, when Module() holds the new state. The first step that fails sets
    // the message. The cancel signal is not looked at here any more.
    if (const ModuleRead written = reader.WriteFile(module); written.Failure != ReadFailure::None) {
        result.State = RestoreState::Failed;
        result.Message = "not written: " + OneLine(written.Message);
    } else if (const ModuleRead back = reader.ReadBack(module); back.Failure != ReadFailure::None) {
        result.State = RestoreState::Failed;
        result.Message = "written, but not read back: " + back.Message;
    } else if (const auto left = DiffConfigs(reader.Module(), reader.File()); !left.empty()) {
        result.State = RestoreState::Failed;
        result.Message = "written, but the module holds something else: " + DifferenceCount(left.size());
    }

    const bool restored = result.State == RestoreState::Restored;
    // A success logs "the approved file; previous in FILE", a failed write "the approved file: not
    // written: REASON; previous in FILE". The count is that of the differences found before the
    // write, also when the write failed.
    const BackupLogLine line{
        stamp,
        module.Name,
        module.AddressText(),
        restored ? kRestoredResult : kNotRestoredResult,
        restored,
        static_cast<int>(result.Differences.size()),
        version.Label + (restored ? "" : ": " + result.Message) + "; previous in " + result.HistoryFile,
        reportedName,
        options.By};
    // A log that cannot be written does not change the state, which tells about the module alone.
    // Message is still empty after a success and can be set; after a failure it holds the reason
    // and is added to.
    if (auto error = AppendBackupLog(dir, line)) {
        if (restored) {
            // The module is restored; only its record is missing, and the caller must hear of it.
            result.Message = "backup log: " + *error;
        } else {
            result.Message += "; backup log: " + *error;
        }
    }
    return result;
}

ErrorText CommitRestore(const std::string& dir, const InventoryModule& module, const RestoreVersion& version,
                        const RestoreResult& result) {
    if (result.HistoryFile.empty()) return std::nullopt;
    const bool restored = result.State == RestoreState::Restored;
    // A failed restore is committed too, since its history file and log line exist all the same.
    // Both paths are relative to dir.
    return CommitToGit(dir, {result.HistoryFile, kBackupLogName},
                       std::string(restored ? "Restore" : "Failed restore") + " of " + module.Name + " at " +
                           module.AddressText() + ": " + version.Label + " (previous in " +
                           result.HistoryFile + ")");
}

}  // namespace velt
