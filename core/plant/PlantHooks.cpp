/*
 * Logs plant checks and runs the user's programs after a check or a backup when a module's state
 * changed or newly failed. The HookModuleOf overloads bring both kinds of result into one form,
 * which PlantNotifier::Add compares with the module's last log line from before the run. Add only
 * queues calls; Run starts them one after the other and returns their problems as messages. Hence
 * the earlier log lines must be given at construction, then every Add, then Run.
 */
#include "plant/PlantHooks.h"

#include <filesystem>

#include "plant/ModuleFileName.h"
#include "platform/PathNames.h"
#include "platform/RunProgram.h"

namespace velt {
namespace {

// The start of a hook's output in a message: enough to see why it failed.
constexpr size_t kOutputShown = 200;

// Trailing line ends and blanks go first, so they do not use up the shown length. 250 remaining
// characters become 200 and "...", and output of blanks alone adds nothing, not even the colon.
std::string OutputPart(std::string output) {
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r' || output.back() == ' '))
        output.pop_back();
    if (output.size() > kOutputShown) {
        output.resize(kOutputShown);
        output += "...";
    }
    return output.empty() ? std::string() : ": " + output;
}

// Whole seconds read as seconds, anything else stays exact: 60000 gives "60 s", 1500 gives "1500
// ms".
std::string DurationText(int ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace

ErrorText AppendCheckLog(const std::string& dir, const std::string& stamp, const InventoryModule& module,
                         const ModuleCheck& check, const RunBy& by) {
    std::error_code ec;
    std::filesystem::create_directories(FsPath(dir), ec);
    if (ec) return "cannot make the folder '" + dir + "': " + ec.message();
    // The changed column is always false for a check. A count of -1 marks a module that was not
    // found to differ, also one that could not be compared at all.
    const BackupLogLine line{
        stamp,
        module.Name,
        module.AddressText(),
        CheckStateKey(check.State),
        false,
        check.State == CheckState::Differs ? static_cast<int>(check.Differences.size()) : -1,
        CheckStateText(check),
        check.ReportedName,
        by};
    return AppendBackupLog(dir, line, kCheckLogName);
}

// NoApprovedFile does not count as failed, so it starts no --on-failure hook, although the check's
// exit code treats it as not checked.
HookModule HookModuleOf(const InventoryModule& module, const ModuleCheck& check) {
    const bool failed = check.State == CheckState::ApprovedFileError ||
                        check.State == CheckState::Unreachable || check.State == CheckState::NotAdapter ||
                        check.State == CheckState::ReadFailed;
    return {CheckStateKey(check.State),
            CheckStateKey(check.State),
            failed,
            false,
            CheckStateText(check),
            module.FilePath};
}

// Result is "ok" for all three good states, so comparing results alone would miss a new
// configuration; Changed carries that separately. A first backup leaves it false.
HookModule HookModuleOf(const std::string& dir, const InventoryModule& module, const ModuleBackup& backup) {
    const bool backedUp = backup.State == BackupState::Unchanged || backup.State == BackupState::Changed ||
                          backup.State == BackupState::First;
    return {BackupStateKey(backup.State),
            BackupLogResult(backup.State),
            !backedUp,
            backup.State == BackupState::Changed,
            BackupStateText(backup),
            PathInFolder(dir, ModuleFileName(module.Name))};
}

bool Stopped(const ModuleCheck& check) {
    return check.State == CheckState::Cancelled || check.State == CheckState::NotStarted;
}

bool Stopped(const ModuleBackup& backup) {
    return backup.State == BackupState::Cancelled || backup.State == BackupState::NotStarted;
}

// Quotes may open and close inside a word, so "b c"d is the one word b cd, and a bare "" gives an
// empty argument. On an unclosed quote the words before it are already in the output, so callers
// must go by the returned error.
ErrorText SplitCommandWords(std::string_view text, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    for (;;) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i == text.size()) break;
        std::string word;
        bool quoted = false;
        for (; i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t')); ++i) {
            if (text[i] != '"') {
                word += text[i];
            } else if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                // Only inside quotes does a doubled quote stand for one: "a""b" gives a"b. The
                // extra step skips the second quote, which would otherwise close the word's
                // quoting.
                word += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        }
        if (quoted) return "a quote is not closed in '" + std::string(text) + "'";
        words.push_back(std::move(word));
    }
    if (words.empty()) return std::string("no program given");
    return std::nullopt;
}

// Last "ok" and now "unreachable" queues both hooks; "unreachable" again queues none; a failure
// without an earlier line queues only --on-failure. The first push copies state and the second
// moves it, so their order matters.
void PlantNotifier::Add(const InventoryModule& module, HookModule state) {
    const auto it = before_.find(module.Name);
    const BackupLogLine* last =
        it != before_.end() && it->second.HasBackupLine() ? &it->second.Last : nullptr;
    const bool differs = last != nullptr && last->Result != state.Result;
    // The queued call points at the command inside hooks_ instead of copying it, so hooks_ must
    // stay in place and unaltered until Run is done.
    if (!hooks_.OnChange.empty() && last != nullptr && (differs || state.Changed))
        calls_.push_back({&hooks_.OnChange, "--on-change", module, state});
    if (!hooks_.OnFailure.empty() && state.Failed && (last == nullptr || differs))
        calls_.push_back({&hooks_.OnFailure, "--on-failure", module, std::move(state)});
}

std::vector<std::string> PlantNotifier::Run() {
    std::vector<std::string> problems;
    for (const Call& call : calls_) {
        ProgramOptions options;
        options.TimeLimitMs = hooks_.TimeLimitMs;
        // The module's data reaches the program through its environment and is never pasted into
        // the command words, so blanks or quotes in a name or message need no escaping.
        options.Environment = {{"VELT_MODULE", call.Module.Name},
                               {"VELT_ADDRESS", call.Module.AddressText()},
                               {"VELT_STATE", call.State.State},
                               {"VELT_MESSAGE", call.State.Message},
                               {"VELT_FILE", call.State.File}};
        ProgramOutcome outcome;
        const std::string what = std::string(call.Option) + " for '" + call.Module.Name + "': ";
        // The outcome is looked at only if RunProgram gave no error, and the time limit before the
        // exit code, so a hook that was ended is reported once, as timed out. A problem does not
        // keep the next hook from running.
        if (auto error = RunProgram(*call.Command, outcome, options))
            problems.push_back(what + *error);
        else if (outcome.TimedOut)
            problems.push_back(what + "ended at its time limit of " + DurationText(hooks_.TimeLimitMs) +
                               OutputPart(outcome.Output));
        else if (outcome.ExitCode != 0)
            problems.push_back(what + "exit code " + std::to_string(outcome.ExitCode) +
                               OutputPart(outcome.Output));
    }
    // A second Run without new Add calls then starts nothing again.
    calls_.clear();
    return problems;
}

}  // namespace velt
