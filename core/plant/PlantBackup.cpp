/*
 * Backs up the configurations of an inventory's modules into a folder, writing only what changed
 * and first keeping the replaced text in a history folder per module. BackupPlant makes the
 * folders, takes the folder lock and one time stamp, then hands the modules to RunInOrder. The
 * work for a module reads, compares and writes it and leaves a ModuleBackup in its own slot; the
 * in-order step takes that out for the summary, the log and onModule. With git set, the files
 * gathered there are committed last, while the lock object still exists.
 */
#include "plant/PlantBackup.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "compare/ConfigDiff.h"
#include "files/ConfigWriter.h"
#include "files/WholeFile.h"
#include "plant/BackupLock.h"
#include "plant/BackupLog.h"
#include "plant/GitCommit.h"
#include "plant/ModuleFileName.h"
#include "plant/OrderedRun.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/Format.h"
#include "platform/PathNames.h"

namespace velt {
namespace {

// A subject line of a commit stays readable up to this width.
constexpr size_t kCommitSubjectWidth = 72;

// The default also catches ReadFailure::None, which would come out as Unreachable, so BackupModule
// tests for None before it calls this.
BackupState StateOfFailure(ReadFailure failure) {
    switch (failure) {
        case ReadFailure::NotAdapter:
            return BackupState::NotAdapter;
        case ReadFailure::ReadFailed:
            return BackupState::ReadFailed;
        case ReadFailure::Cancelled:
            return BackupState::Cancelled;
        default:
            return BackupState::Unreachable;
    }
}

// The three states in which the folder holds the module's present configuration, whether or not
// this run had to write it.
bool BackedUp(BackupState state) {
    return state == BackupState::Unchanged || state == BackupState::Changed || state == BackupState::First;
}

// NotStarted needs its own words because such a result is a default-made ModuleBackup with an
// empty Message; the failures that reach the default carry the text the reader or the writer gave.
std::string LogMessage(const ModuleBackup& backup) {
    switch (backup.State) {
        case BackupState::Changed:
            return "previous backup in " + backup.HistoryFile;
        case BackupState::First:
            return "first backup";
        case BackupState::Unchanged:
            return {};
        case BackupState::NotStarted:
            return "not started";
        default:
            return backup.Message;
    }
}

// The history file name of the n-th version replaced at stamp: STAMP.VeltAbRioAdpt, then STAMP_002,
// STAMP_003... for runs of the same second. The names sort as the runs happened ('.' before '_', and
// the counter's three digits up to the 999th run of one second).
std::string HistoryName(const std::string& stamp, int n) {
    return (n == 1 ? stamp : Format("%s_%03d", stamp.c_str(), n)) + kConfigFileExtension;
}

// Writes the replaced version into folder under the first free history name, taking the name in one
// step so that no earlier version is ever overwritten, even by a writer that picks at the same time.
ErrorText WriteHistoryFile(const std::string& folder, const std::string& stamp, std::string_view text,
                           std::string& name) {
    // Only a taken name moves the loop on; success and any other error both leave it at once, so a
    // failing write does not run through the numbers. With STAMP and STAMP_002 present, n = 1 and
    // n = 2 come back taken and n = 3 writes STAMP_003, which is then what name holds.
    for (int n = 1;; ++n) {
        name = HistoryName(stamp, n);
        bool taken = false;
        ErrorText error = WriteNewFileAtomically(PathInFolder(folder, name), text, taken);
        if (!taken) return error;
    }
}

}  // namespace

// historyFile is set only after the version is written, so on an error the caller's string stays
// as it was. It is joined with '/' from the relative folder, not cut out of the full path, which
// gives the same text for the log and the commit on every platform.
ErrorText KeepInHistory(const std::string& dir, const std::string& moduleName, const std::string& stamp,
                        std::string_view text, std::string& historyFile) {
    const std::string relFolder = std::string(kHistoryFolder) + "/" + moduleName;
    // NOLINTNEXTLINE(readability-suspicious-call-argument): the history folder is a name inside dir
    const std::string folder = PathInFolder(dir, relFolder);
    std::error_code ec;
    std::filesystem::create_directories(FsPath(folder), ec);
    if (ec) return "cannot make the folder '" + folder + "': " + ec.message();
    std::string name;
    if (auto error = WriteHistoryFile(folder, stamp, text, name)) return error;
    historyFile = relFolder + "/" + name;
    return std::nullopt;
}

namespace {

// Works through read, compare, keep the old version, write the new one, and returns at the first
// step that fails. The reader holds the module's configuration between these steps, so one reader
// must not serve two modules at the same time.
ModuleBackup BackupModule(ModuleReader& reader, const InventoryModule& module, const std::string& dir,
                          const std::string& stamp) {
    const std::string file = PathInFolder(dir, ModuleFileName(module.Name));
    const ModuleRead read = reader.Read(module);
    if (read.Failure != ReadFailure::None) {
        // The overload with an error code keeps a failing lookup from throwing on a worker thread;
        // the module then counts as having no backup. Nothing is written on this path.
        std::error_code ec;
        return {
            StateOfFailure(read.Failure), read.Message, -1, {}, std::filesystem::exists(FsPath(file), ec)};
    }

    const std::string text = WriteConfig(reader.Module());
    std::string previous;
    bool missing = false;
    // A missing file is the normal case of a first backup. A file that is there but does not read
    // stops the module here, since its content could neither be compared nor kept in the history
    // before being replaced.
    if (auto error = ReadWholeFile(file, previous, &missing); error && !missing)
        return {BackupState::NotWritten, *error, -1, {}, true};
    // The comparison is on the whole written text, so any difference in it counts as a change, and
    // equal text leaves both the file and the history untouched.
    if (!missing && previous == text) return {BackupState::Unchanged, {}, 0, {}};

    // Differences starts at -1, meaning not compared. It stays so for a first backup, and also
    // when the previous text no longer parses: that module is still backed up as Changed, only
    // without a count.
    ModuleBackup backup{missing ? BackupState::First : BackupState::Changed, {}, -1, {}};
    if (!missing) {
        if (!reader.ReadText(previous))
            backup.Differences = static_cast<int>(DiffConfigs(reader.File(), reader.Module()).size());
        // The previous version is safe in the history before the new one replaces it.
        if (auto error = KeepInHistory(dir, module.Name, stamp, previous, backup.HistoryFile))
            return {BackupState::NotWritten, *error, backup.Differences, {}, true};
    }
    // The old version may already be in the history when this write fails. The state falls back to
    // NotWritten, which keeps the module out of the changed files, and HasBackup tells whether a
    // backup was there before.
    if (auto error = WriteFileAtomically(file, text)) {
        backup.State = BackupState::NotWritten;
        backup.Message = *error;
        backup.HasBackup = !missing;
    }
    return backup;
}

// BackupModule returns from several places, so the name the module gave is filled in here once,
// for failures as well as successes.
ModuleBackup BackupOneModule(ModuleReader& reader, const InventoryModule& module, const std::string& dir,
                             const std::string& stamp) {
    ModuleBackup backup = BackupModule(reader, module, dir, stamp);
    backup.ReportedName = reader.ReportedName();
    return backup;
}

// Builds a subject line and a body that lists the names in full. The subject names the modules
// only if the whole line fits the width: after a prefix of 30 characters a list of 42 still fits
// (72), while one of 43 is replaced by a count such as "5 modules changed".
std::string CommitMessage(const std::string& stamp, const std::vector<std::string>& names) {
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    std::string subject = "Backup " + UtcTextOfStamp(stamp) + ": ";
    subject += subject.size() + list.size() <= kCommitSubjectWidth
                   ? list
                   : std::to_string(names.size()) + " modules changed";
    std::string body = "\n\nChanged modules:\n";
    for (const auto& n : names) body += n + "\n";
    return subject + body;
}

}  // namespace

// HasBackup is filled in only for results that failed, so its text is appended to those states
// alone. A count of -1 is left out: "changed (previous in ...)" against "changed: 1 difference
// (previous in ...)".
std::string BackupStateText(const ModuleBackup& backup) {
    const std::string kept = backup.HasBackup ? " (last backup kept)" : " (no backup yet)";
    switch (backup.State) {
        case BackupState::Unchanged:
            return "unchanged";
        case BackupState::Changed:
            return (backup.Differences >= 0 ? Format("changed: %d difference%s", backup.Differences,
                                                     backup.Differences == 1 ? "" : "s")
                                            : std::string("changed")) +
                   " (previous in " + backup.HistoryFile + ")";
        case BackupState::First:
            return "first backup";
        case BackupState::Unreachable:
            return "unreachable: " + backup.Message + kept;
        case BackupState::NotAdapter:
            return "not an adapter module: " + backup.Message + kept;
        case BackupState::ReadFailed:
            return "not read: " + backup.Message + kept;
        case BackupState::NotWritten:
            return "not written: " + backup.Message + kept;
        case BackupState::Cancelled:
            return "stopped" + kept;
        case BackupState::NotStarted:
            return "not started";
    }
    return {};
}

// Changed and First give the same "ok" as Unchanged, because the log has a separate column for the
// change. PlantHooks.cpp compares this text with the last logged one, so rewording a result would
// look like a change of state to the next run.
const char* BackupLogResult(BackupState state) {
    switch (state) {
        case BackupState::Unchanged:
        case BackupState::Changed:
        case BackupState::First:
            return "ok";
        case BackupState::Unreachable:
            return "unreachable";
        case BackupState::NotAdapter:
            return "not an adapter module";
        case BackupState::ReadFailed:
            return "not read";
        case BackupState::NotWritten:
            return "not written";
        case BackupState::Cancelled:
        case BackupState::NotStarted:
            return "stopped";
    }
    return "";
}

// Cancelled and NotStarted keep separate keys here, though the log column calls both "stopped".
// The switch has no default, so a compiler that warns about unhandled enum values can point at a
// newly added state.
const char* BackupStateKey(BackupState state) {
    switch (state) {
        case BackupState::Unchanged:
            return "unchanged";
        case BackupState::Changed:
            return "changed";
        case BackupState::First:
            return "first";
        case BackupState::Unreachable:
            return "unreachable";
        case BackupState::NotAdapter:
            return "notAdapter";
        case BackupState::ReadFailed:
            return "readFailed";
        case BackupState::NotWritten:
            return "notWritten";
        case BackupState::Cancelled:
            return "stopped";
        case BackupState::NotStarted:
            return "notStarted";
    }
    return "";
}

// Each result raises Modules and exactly one other counter, so those four add up to Modules.
// Unchanged has to be tested first, because BackedUp is true for it too and would count it as
// Changed.
void BackupSummary::Add(const ModuleBackup& backup) {
    ++Modules;
    if (backup.State == BackupState::Unchanged)
        ++Unchanged;
    else if (BackedUp(backup.State))
        ++Changed;
    else if (backup.State == BackupState::Cancelled || backup.State == BackupState::NotStarted)
        ++Stopped;
    else
        ++Failed;
}

// The failed and stopped parts appear only when they are not zero: five modules may give "5
// modules: 2 unchanged, 1 changed, 1 not backed up, 1 stopped before the end".
std::string BackupSummary::Text() const {
    std::string text =
        Format("%d module%s: %d unchanged, %d changed", Modules, Modules == 1 ? "" : "s", Unchanged, Changed);
    if (Failed > 0) text += Format(", %d not backed up", Failed);
    if (Stopped > 0) text += Format(", %d stopped before the end", Stopped);
    return text;
}

// A failed or stopped module outweighs changes: one changed and one failed give 2, not 1.
int BackupSummary::ExitCode() const {
    if (Failed > 0 || Stopped > 0) return 2;
    return Changed > 0 ? 1 : 0;
}

// Trouble with the folder or the lock ends the run through Refused, with an empty summary. After
// that point the run goes on: a module's failure stays in its own result, and trouble with the log
// or git goes to Problems.
BackupRun BackupPlant(const Inventory& inventory, const std::string& dir, bool git,
                      const PlantOptions& options,
                      const std::function<void(const InventoryModule&, const ModuleBackup&)>& onModule,
                      const std::function<void(size_t index, const ModuleBackup&)>& onDone) {
    BackupRun run;
    std::error_code ec;
    // Creating the history folder also creates dir above it, so the folder exists before it is to
    // be locked.
    std::filesystem::create_directories(FsPath(PathInFolder(dir, kHistoryFolder)), ec);
    if (ec) {
        run.Refused = "cannot make the folder '" + PathInFolder(dir, kHistoryFolder) + "': " + ec.message();
        return run;
    }
    // The lock file stays behind: removing it would let a waiting run and a new one both lock.
    // A restore holds it for seconds: waited for, so that a question left open on a screen never costs
    // the night's backup.
    FileLock lock;
    bool busy = false;
    if (auto error = LockBackupFolder(dir, options, lock, busy)) {
        run.Refused = busy ? *error + "; nothing was done" : *error;
        return run;
    }

    // Read once, after any wait for the lock. The history names, the log lines and the commit
    // message of the run all carry this one stamp, which is what ties them together.
    const std::string stamp = UtcStamp(options.Clock());
    const auto& modules = inventory.Modules;
    // One slot per module, sized before the work begins: workers write to different elements and
    // the vector never grows under them.
    std::vector<std::optional<ModuleBackup>> results(modules.size());
    ModuleReaders readers(options);
    RunInOrder(
        modules.size(), options.Jobs, options.Cancel,
        [&]() -> ItemWork {
            // The pointer is captured by value below because this local is gone when the returned
            // work runs. Each work function thus keeps the reader that was added for it.
            ModuleReader* reader = &readers.Add();
            return [&, reader](size_t i) {
                results[i] = BackupOneModule(*reader, modules[i], dir, stamp);
                // Called before this work returns. The in-order step later moves the result out
                // and empties the slot, so onDone must copy what it wants to keep.
                if (onDone) onDone(i, *results[i]);
            };
        },
        [&](size_t i, bool started) {
            const InventoryModule& m = modules[i];
            // The slot of a module that never started is empty and must not be dereferenced; a
            // default ModuleBackup, with state NotStarted, stands in for it.
            ModuleBackup backup = started ? std::move(*results[i]) : ModuleBackup{};
            results[i].reset();
            run.Summary.Add(backup);
            // A first backup adds one file, a changed module two: its backup and the history file
            // of the version it replaced.
            if (backup.State == BackupState::Changed || backup.State == BackupState::First) {
                run.ChangedModules.push_back(m.Name);
                run.ChangedFiles.push_back(ModuleFileName(m.Name));
                if (!backup.HistoryFile.empty()) run.ChangedFiles.push_back(backup.HistoryFile);
            }
            const BackupLogLine line{
                stamp,
                m.Name,
                m.AddressText(),
                BackupLogResult(backup.State),
                backup.State == BackupState::Changed || backup.State == BackupState::First,
                backup.Differences,
                LogMessage(backup),
                backup.ReportedName,
                options.By};
            // A log that cannot be written does not stop the backup, and only the first such error
            // is kept, so that a hundred modules do not yield a hundred equal messages.
            if (auto error = AppendBackupLog(dir, line); error && run.Problems.empty())
                run.Problems.push_back("backup log: " + *error);
            if (onModule) onModule(m, backup);
        },
        [&](size_t finished) {
            if (options.Progress) options.Progress(finished, modules.size());
        });

    if (git) {
        std::vector<std::string> files = run.ChangedFiles;
        // The log joins the commit only beside changed files. When no module changed, the list
        // stays empty and Committed stays false even if CommitToGit reports no error.
        if (!files.empty()) files.emplace_back(kBackupLogName);
        if (auto error = CommitToGit(dir, files, CommitMessage(stamp, run.ChangedModules))) {
            run.Problems.push_back("--git: " + *error + "; the backup is done, nothing was committed");
            run.CommitFailed = true;
        } else
            run.Committed = !files.empty();
    }
    return run;
}

}  // namespace velt
