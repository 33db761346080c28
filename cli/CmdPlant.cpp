/*
 * Runs the plant commands, which work through an inventory of modules or, for restore, on one
 * module of it. RunPlant takes the subcommand off the arguments and calls its function. Check,
 * backup, report and restore share a path: parse into a PlantRun, load the inventory, let Ctrl+C
 * raise the run's signal, do the work, and turn the outcome into an exit code. Check and backup
 * print through a PlantOutput as results arrive and collect them in a PlantNotifier, whose hooks
 * run after the summary. Results go to stdout, problems to stderr.
 */
#include <algorithm>
#include <charconv>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "Cli.h"
#include "CommandArgs.h"
#include "DiffOutput.h"
#include "JsonWriter.h"
#include "document/DocumentState.h"
#include "files/Utf8Text.h"
#include "module/Ipv4Address.h"
#include "plant/GitPush.h"
#include "plant/Inventory.h"
#include "plant/PlantBackup.h"
#include "plant/PlantCheck.h"
#include "plant/PlantHooks.h"
#include "plant/PlantReport.h"
#include "plant/PlantRestore.h"
#include "plant/PlantTable.h"
#include "plant/ScheduleStatus.h"
#include "platform/CancelSignal.h"
#include "platform/InterruptSignal.h"
#include "platform/PathNames.h"
#include "platform/VisibleText.h"

namespace velt::cli {
namespace {

// The parts every plant command shares: the inventory, the options, the Ctrl+C that stops cleanly.
struct PlantRun {
    Inventory Plant;
    PlantOptions Options;
    // Options.Cancel points at this member once the arguments are parsed, so a PlantRun must stay
    // where it is from then on and outlive the work that uses its options.
    CancelSignal Cancel;
};

// "--jobs N": how many modules are worked on at once.
int ParseJobs(CliContext& ctx, const CommandArgs& args, int& jobs) {
    const std::string* text = args.Value("--jobs");
    if (text == nullptr) return kExitOk;
    // A signed type lets "-3" parse, and the range check then refuses it. Text after the number,
    // as in "4x", leaves end short of the text's end and is refused too. Without the option, jobs
    // keeps its default.
    int value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || ec != std::errc() || end != text->data() + text->size() || value < 1 ||
        value > kMaxPlantJobs)
        return UsageError(
            ctx, "invalid value '" + *text + "' for --jobs (1-" + std::to_string(kMaxPlantJobs) + ")");
    jobs = value;
    return kExitOk;
}

// Parses the command's own arguments; required names the options the command cannot do without.
int ParsePlantArgs(CliContext& ctx, const std::set<std::string>& values, const std::set<std::string>& flags,
                   const std::vector<std::pair<std::string, std::string>>& required, CommandArgs& args,
                   PlantRun& run, size_t words = 1) {
    if (int rc = ParseCommandArgs(ctx, values, flags, words, args); rc != kExitOk) return rc;
    // Only the inventory is checked for here; a command that allows a second word, as restore
    // does, has to test for that one itself.
    if (args.Words.empty()) return UsageError(ctx, "missing INVENTORY");
    // Each pair holds the option and the form the message shows: {"-o", "-o OUT"} reports missing
    // '-o OUT'.
    for (const auto& [option, usage] : required)
        if (args.Value(option) == nullptr) return UsageError(ctx, "missing '" + usage + "'");
    if (int rc = ParseJobs(ctx, args, run.Options.Jobs); rc != kExitOk) return rc;
    run.Options.TemplatesDir = ctx.TemplatesDir;
    run.Options.StrictTemplates = ctx.StrictTemplates;
    // A pointer, not a copy: the signal that Ctrl+C raises later is the one the work looks at.
    run.Options.Cancel = &run.Cancel;
    run.Options.By = ThisRunBy();
    return kExitOk;
}

// Reads the inventory; false after its message.
bool LoadPlant(CliContext& ctx, const CommandArgs& args, PlantRun& run) {
    // A module listed without a port is reached on the port of --port, 42889 unless given.
    if (auto error = LoadInventory(args.Words[0], ctx.Port, run.Plant)) {
        *ctx.Err << "veltcfg: " << VisibleText(*error) << "\n";
        return false;
    }
    // These notes do not fail the load; the command goes on with the modules that were read.
    for (const auto& note : run.Plant.CommentedOut) *ctx.Err << "veltcfg: " << VisibleText(note) << "\n";
    return true;
}

using JsonMembers = std::function<void(JsonWriter&)>;

// What a plant command prints on stdout: a line a module (its name and address in columns as wide as
// the inventory's longest, then its state) and the summary line; or, with --json, one document with
// the same: "modules", an object a module, and "summary".
class PlantOutput {
  public:
    PlantOutput(CliContext& ctx, const Inventory& plant, bool json) : out_(*ctx.Out), json_(json) {
        // The widths must be known before the first line, as lines are printed while the run goes
        // on. Names are counted in code points, not bytes: a name of two plain letters and one
        // two-byte letter counts 3, not 4.
        for (const auto& m : plant.Modules) {
            nameWidth_ = std::max(nameWidth_, Utf8CodePoints(m.Name).size());
            addressWidth_ = std::max(addressWidth_, m.AddressText().size());
        }
        w_.BeginObject().Key("modules").BeginArray();
    }

    // The module's line; in JSON its inventory line, state and text, then members.
    void Module(const InventoryModule& m, const char* stateKey, const std::string& state,
                const JsonMembers& members) {
        if (!json_) {
            const std::string address = m.AddressText();
            // Padding fills up to the widest name plus two spaces: with a widest name of 10, one
            // of 4 gets 8. The module has to come from the inventory given to the constructor, or
            // the unsigned subtraction could wrap. The std::endl flushes, so a line shows as soon
            // as its result arrives.
            out_ << m.Name << std::string(nameWidth_ - Utf8CodePoints(m.Name).size() + 2, ' ') << address
                 << std::string(addressWidth_ - address.size() + 2, ' ') << VisibleText(state) << std::endl;
            return;
        }
        w_.BeginObject()
            .Member("name", Utf8{m.Name})
            .Member("address", FormatIpv4(m.Address))
            .Member("port", m.Port)
            .Member("file", Utf8{m.File})
            .Member("state", stateKey)
            .Member("text", Utf8{state});
        // The module's object is still open here, so members adds to it and must close whatever it
        // opens itself.
        members(w_);
        w_.EndObject();
    }

    // The summary line; in JSON the summary's members, then those that follow it.
    void Finish(const std::string& summary, const JsonMembers& summaryMembers,
                const JsonMembers& after = {}) {
        if (!json_) {
            out_ << summary << std::endl;
            return;
        }
        // Closes the array the constructor opened, so Finish is called once, after the last
        // Module. With --json nothing has been printed until then.
        w_.EndArray().Key("summary").BeginObject();
        summaryMembers(w_);
        w_.EndObject();
        // These members land in the outermost object, beside "modules" and "summary". A default,
        // empty function is skipped, as calling it would throw.
        if (after) after(w_);
        out_ << w_.EndObject().Text();
    }

  private:
    std::ostream& out_;
    bool json_;
    JsonWriter w_;
    size_t nameWidth_ = 0;
    size_t addressWidth_ = 0;
};

// "--on-change CMD" and "--on-failure CMD", each split into its words.
int ParseHooks(CliContext& ctx, const CommandArgs& args, PlantHooks& hooks) {
    for (auto [option, command] :
         {std::pair{"--on-change", &hooks.OnChange}, std::pair{"--on-failure", &hooks.OnFailure}}) {
        const std::string* text = args.Value(option);
        // An option that was not given leaves its command as it was.
        if (text == nullptr) continue;
        if (auto error = SplitCommandWords(*text, *command))
            return UsageError(ctx, "invalid value for " + std::string(option) + ": " + *error);
    }
    return kExitOk;
}

// The hooks of a run: the log's lines before it, so that they know what changed. False after the
// log's message.
bool StartNotifier(CliContext& ctx, const PlantHooks& hooks, const std::string& dir, const char* logName,
                   std::optional<PlantNotifier>& notifier) {
    // Without hooks the notifier stays empty and the log is not read; the code that adds results
    // and RunHooks both test for that.
    if (!hooks.Any()) return true;
    std::map<std::string, ModuleLogSummary> before;
    std::vector<std::string> notes;
    if (auto error = ReadLogSummary(dir, logName, before, &notes)) {
        *ctx.Err << "veltcfg: " << VisibleText(*error) << "\n";
        return false;
    }
    for (const auto& note : notes) *ctx.Err << "veltcfg: " << VisibleText(note) << "\n";
    // Built from the log as it stood before the run, so this must happen before the run appends
    // its own lines.
    notifier.emplace(hooks, std::move(before));
    return true;
}

// Runs the hooks the run called for; their failures are told and change nothing else.
void RunHooks(CliContext& ctx, std::optional<PlantNotifier>& notifier) {
    if (!notifier) return;
    for (const auto& problem : notifier->Run()) *ctx.Err << "veltcfg: " << VisibleText(problem) << "\n";
}

// "--push" needs "--git": only what a run commits is pushed.
int CheckPushNeedsGit(CliContext& ctx, const CommandArgs& args) {
    if (args.Has("--push") && !args.Has("--git"))
        return UsageError(ctx, "--push needs --git: it pushes what the run commits");
    return kExitOk;
}

// --push: the commits of the folder's branch to its upstream. How many went is told on stdout, why none
// did on stderr; false when the upstream does not hold them all now.
bool Push(CliContext& ctx, const std::string& dir) {
    const PushResult push = PushToUpstream(dir);
    // Success and failure both have a text; the result decides the stream it goes to.
    if (push.Done)
        *ctx.Out << VisibleText(push.Text) << std::endl;
    else
        *ctx.Err << "veltcfg: --push: " << VisibleText(push.Text) << "\n";
    return push.Done;
}

// After Ctrl+C: what was not done, on stderr.
void ReportStop(CliContext& ctx, const PlantRun& run, int stopped) {
    // Ctrl+C pressed when no module was left to stop prints nothing.
    if (run.Cancel.IsRaised() && stopped > 0)
        *ctx.Err << "veltcfg: stopped by Ctrl+C; " << stopped << " module" << (stopped == 1 ? "" : "s")
                 << " not done\n";
}

// With a backup log in the folder: each module whose last backup taken is stale, as the Plant window
// marks it, on stderr.
void ReportStaleBackups(CliContext& ctx, const Inventory& plant, const std::string& dir,
                        std::chrono::system_clock::time_point now) {
    std::map<std::string, ModuleLogSummary> backups;
    // An error text from ReadLogSummary converts to true, so a log that cannot be read ends this
    // without a message, just as an empty one does.
    if (ReadLogSummary(dir, kBackupLogName, backups) || backups.empty()) return;  // no backups kept there
    for (const InventoryModule& m : plant.Modules) {
        const auto it = backups.find(m.Name);
        // A module missing from the log is passed on with an empty time. A negative age is worded
        // as no backup taken, not as a number of days.
        const int age = BackupAgeDays(it == backups.end() ? std::string() : it->second.LastOk, now);
        if (!IsStaleBackup(age, kDefaultStaleDays)) continue;
        *ctx.Err << "veltcfg: " << VisibleText(m.Name) << ": "
                 << (age < 0 ? std::string("no backup taken")
                             : "last backup taken " + std::to_string(age) + (age == 1 ? " day" : " days") +
                                   " ago")
                 << " (stale after " << kDefaultStaleDays << " days)\n";
    }
}

int RunPlantCheck(CliContext& ctx) {
    // The flag is taken first, since --json is not among the options named to ParsePlantArgs
    // below.
    const bool json = TakeFlag(ctx, "--json");
    CommandArgs args;
    PlantRun run;
    PlantHooks hooks;
    if (int rc =
            ParsePlantArgs(ctx, {"--jobs", "--backups", "--on-change", "--on-failure"}, {}, {}, args, run);
        rc != kExitOk)
        return rc;
    if (int rc = ParseHooks(ctx, args, hooks); rc != kExitOk) return rc;
    const std::string* backups = args.Value("--backups");
    // The hooks learn what changed from the log of earlier runs, so without a folder for it they
    // are refused before the inventory is read.
    if (hooks.Any() && backups == nullptr)
        return UsageError(
            ctx, "--on-change and --on-failure need '--backups DIR', where plant check keeps its log");
    if (!LoadPlant(ctx, args, run)) return kPlantExitNotChecked;
    std::optional<PlantNotifier> notifier;
    if (backups != nullptr && !StartNotifier(ctx, hooks, *backups, kCheckLogName, notifier))
        return kPlantExitNotChecked;
    // Declared after run, so it is destroyed first and does not outlast the signal it was given.
    InterruptRaisesCancel interrupt(run.Cancel);

    PlantOutput out(ctx, run.Plant, json);
    // Taken once, so all log lines of a run carry the same time however long the modules take.
    const std::string stamp = UtcStamp(run.Options.Clock());
    std::vector<std::string> problems;
    const CheckSummary summary =
        CheckPlant(run.Plant, run.Options, [&](const InventoryModule& m, const ModuleCheck& check) {
            // A stopped module says nothing about its state, so it is neither logged nor given to
            // the hooks.
            if (backups != nullptr && !Stopped(check)) {
                // The append is tried for each module, but just the first failure is kept: a
                // folder that cannot be written gives one message, not one per module.
                if (auto error = AppendCheckLog(*backups, stamp, m, check, run.Options.By);
                    error && problems.empty())
                    problems.push_back("check log: " + *error);
                if (notifier) notifier->Add(m, HookModuleOf(m, check));
            }
            if (check.State == CheckState::NotStarted) return;  // only what was started is shown
            out.Module(m, CheckStateKey(check.State), CheckStateText(check), [&](JsonWriter& w) {
                w.Member("message", Utf8{check.Message}).Key("differences");
                WriteDifferenceRows(w, check.Differences);
            });
        });
    out.Finish(summary.Text(), [&](JsonWriter& w) {
        w.Member("modules", summary.Modules)
            .Member("same", summary.Same)
            .Member("differ", summary.Differ)
            .Member("noApprovedFile", summary.NoApprovedFile)
            .Member("notChecked", summary.NotChecked)
            .Member("stopped", summary.Stopped);
    });
    // Held back until the summary is out, so that these lines do not break up the list of modules.
    for (const auto& p : problems) *ctx.Err << "veltcfg: " << VisibleText(p) << "\n";
    if (backups != nullptr) ReportStaleBackups(ctx, run.Plant, *backups, run.Options.Clock());
    RunHooks(ctx, notifier);
    ReportStop(ctx, run, summary.Stopped);
    // A log line that could not be written outweighs the checks: the run then exits as not checked
    // even if all modules were the same.
    return problems.empty() ? summary.ExitCode() : kPlantExitNotChecked;
}

int RunPlantBackup(CliContext& ctx) {
    const bool json = TakeFlag(ctx, "--json");
    CommandArgs args;
    PlantRun run;
    PlantHooks hooks;
    if (int rc = ParsePlantArgs(ctx, {"--jobs", "--into", "--on-change", "--on-failure"}, {"--git", "--push"},
                                {{"--into", "--into DIR"}}, args, run);
        rc != kExitOk)
        return rc;
    if (int rc = CheckPushNeedsGit(ctx, args); rc != kExitOk) return rc;
    if (int rc = ParseHooks(ctx, args, hooks); rc != kExitOk) return rc;
    if (!LoadPlant(ctx, args, run)) return kPlantExitNotChecked;
    // Not null, because ParsePlantArgs was told that --into is required.
    const std::string* dir = args.Value("--into");
    std::optional<PlantNotifier> notifier;
    if (!StartNotifier(ctx, hooks, *dir, kBackupLogName, notifier)) return kPlantExitNotChecked;
    InterruptRaisesCancel interrupt(run.Cancel);

    PlantOutput out(ctx, run.Plant, json);
    const BackupRun result = BackupPlant(
        run.Plant, *dir, args.Has("--git"), run.Options,
        [&](const InventoryModule& m, const ModuleBackup& b) {
            if (notifier && !Stopped(b)) notifier->Add(m, HookModuleOf(*dir, m, b));
            if (b.State == BackupState::NotStarted) return;
            out.Module(m, BackupStateKey(b.State), BackupStateText(b), [&](JsonWriter& w) {
                // A first backup counts as changed too.
                w.Member("changed", b.State == BackupState::Changed || b.State == BackupState::First)
                    .Key("differences");
                // A negative count is written as null, which keeps it apart from 0, a comparison
                // that found nothing.
                if (b.Differences >= 0)
                    w.Value(b.Differences);
                else
                    w.Null();
                w.Key("history");
                if (b.HistoryFile.empty())
                    w.Null();
                else
                    w.Value(Utf8{b.HistoryFile});
                w.Member("message", Utf8{b.Message});
            });
        });
    // Returns before Finish, so a refused run prints no summary and, with --json, no document. The
    // hooks do not run either.
    if (result.Refused) {
        *ctx.Err << "veltcfg: " << VisibleText(*result.Refused) << "\n";
        return kPlantExitNotChecked;
    }
    const BackupSummary& s = result.Summary;
    // What the run committed, and what earlier runs committed and could not push, goes to the upstream;
    // not when the commit itself failed (the folder is in no work tree, git is missing).
    const bool push = args.Has("--push") && !result.CommitFailed;
    int pushed = 0;
    // True when no push was asked for, so the exit code below is not affected. With --push it
    // stays false until a push succeeds, also when the failed commit means that none is tried.
    bool pushDone = !args.Has("--push");
    std::string pushText;
    if (push) {
        // The push comes before Finish because the JSON document includes its count; its text
        // waits until the summary has been printed.
        const PushResult p = PushToUpstream(*dir);
        pushed = p.Pushed;
        pushDone = p.Done;
        pushText = p.Text;
    }
    out.Finish(
        s.Text(),
        [&](JsonWriter& w) {
            w.Member("modules", s.Modules)
                .Member("unchanged", s.Unchanged)
                .Member("changed", s.Changed)
                .Member("notBackedUp", s.Failed)
                .Member("stopped", s.Stopped);
        },
        [&](JsonWriter& w) {
            w.Member("committed", result.Committed);
            if (args.Has("--push")) w.Member("pushed", pushed);
        });
    // Left out with --json, where stdout holds the one document and nothing else.
    if (push && pushDone && !json) *ctx.Out << VisibleText(pushText) << std::endl;
    for (const auto& p : result.Problems) *ctx.Err << "veltcfg: " << VisibleText(p) << "\n";
    if (push && !pushDone) *ctx.Err << "veltcfg: --push: " << VisibleText(pushText) << "\n";
    if (args.Has("--push") && !push)
        *ctx.Err << "veltcfg: --push: nothing pushed, as the commit was not made\n";
    RunHooks(ctx, notifier);
    ReportStop(ctx, run, s.Stopped);
    // The summary's own code counts only when there were no problems and the push, if asked for,
    // went through.
    return result.Problems.empty() && pushDone ? s.ExitCode() : kPlantExitNotChecked;
}

int RunPlantReport(CliContext& ctx) {
    CommandArgs args;
    PlantRun run;
    if (int rc = ParsePlantArgs(ctx, {"--jobs", "--backups", "-o"}, {}, {{"-o", "-o OUT"}}, args, run);
        rc != kExitOk)
        return rc;
    if (!LoadPlant(ctx, args, run)) return kExitError;
    const std::string* out = args.Value("-o");
    const std::string* backups = args.Value("--backups");
    InterruptRaisesCancel interrupt(run.Cancel);

    CheckSummary summary;
    const std::string title = DisplayNameOf(args.Words[0]);
    std::vector<std::string> notes;
    // A schedule of the inventory into the folder that missed its run says so on the page.
    std::string missed;
    // A schedule that cannot be looked at becomes a note, and the report is still written.
    if (backups != nullptr)
        if (auto error = ScheduleMissedRun(FullPathOf(args.Words[0]), FullPathOf(*backups),
                                           run.Options.Clock(), missed, &notes))
            notes.push_back(*error);
    const ErrorText error = WritePlantReport(run.Plant, run.Options, backups ? *backups : std::string(), *out,
                                             title, summary, &notes, missed);
    // Printed before the error is handled, so the notes are shown even when the report fails.
    for (const auto& note : notes) *ctx.Err << "veltcfg: " << VisibleText(note) << "\n";
    if (error) {
        *ctx.Err << "veltcfg: " << VisibleText(*error) << "\n";
        return kExitError;
    }
    // The code tells that the page was written, not what the checks found: modules that differ
    // still give 0.
    return kExitOk;
}

// The question before a restore writes, on the terminal: the differences, then the module, its address
// and the version. Only "y" or "yes" says yes.
bool AskToRestore(CliContext& ctx, const RestorePlan& plan) {
    *ctx.Out << "What the module holds (a) against " << VisibleText(plan.Version.Label) << " (b):\n";
    // The differences go to stdout and the question to stderr. Flushing stdout in between makes
    // the differences appear first when both lead to the same terminal.
    for (const ConfigDifference& d : plan.Differences) *ctx.Out << "  " << VisibleText(d.Text()) << "\n";
    *ctx.Out << std::flush;
    *ctx.Err << VisibleText(RestoreQuestion(plan)) << " [y/N] " << std::flush;
    std::string answer;
    // In is set here: the question is reached only with InIsTerminal, which RunCli leaves false
    // without a stream. End of input counts as no.
    if (!std::getline(*ctx.In, answer)) return false;
    while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' ')) answer.pop_back();
    // Spaces at the end were cut, so "y " says yes, while " y", "YES" and an empty line say no.
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
}

int RunPlantRestore(CliContext& ctx) {
    CommandArgs args;
    PlantRun run;
    if (int rc = ParsePlantArgs(ctx, {"--into", "--version"},
                                {"--approved", "--yes", "--allow-empty", "--any-name", "--git", "--push"},
                                {{"--into", "--into DIR"}}, args, run, 2);
        rc != kExitOk)
        return rc;
    if (int rc = CheckPushNeedsGit(ctx, args); rc != kExitOk) return rc;
    if (args.Words.size() < 2) return UsageError(ctx, "missing NAME");
    const std::string* stamp = args.Value("--version");
    // The two sides are equal when both options are given (true and true) or neither is (false and
    // false), so one test refuses both cases.
    if (args.Has("--approved") == (stamp != nullptr))
        return UsageError(ctx, "give one of '--approved' and '--version STAMP'");
    const bool ask = !args.Has("--yes");
    if (ask && !ctx.InIsTerminal)
        return UsageError(ctx,
                          "plant restore asks before it writes, and its input is not a terminal; give --yes "
                          "to restore without asking");
    if (!LoadPlant(ctx, args, run)) return kPlantExitNotChecked;
    const std::string& name = args.Words[1];
    // The name has to match exactly. m points into run.Plant, whose list must not change from here
    // on.
    const auto m = std::find_if(run.Plant.Modules.begin(), run.Plant.Modules.end(),
                                [&](const InventoryModule& module) { return module.Name == name; });
    if (m == run.Plant.Modules.end()) {
        *ctx.Err << "veltcfg: no module '" << VisibleText(name) << "' in " << VisibleText(run.Plant.Name)
                 << "\n";
        return kPlantExitNotChecked;
    }
    const std::string& dir = *args.Value("--into");
    RestoreVersion version;
    // The version is settled before RestoreModule is called, so a stamp or an approved file that
    // gives an error ends the command before the restore begins.
    if (auto error =
            stamp != nullptr ? HistoryVersion(dir, *m, *stamp, version) : ApprovedVersion(*m, version)) {
        *ctx.Err << "veltcfg: " << VisibleText(*error) << "\n";
        return kPlantExitNotChecked;
    }
    // Ctrl+C stops the restore before its write; once begun, the write runs to its end.
    InterruptRaisesCancel interrupt(run.Cancel);
    // RestoreModule hands over its plan, and the answer of this callback decides whether the write
    // goes ahead.
    const RestoreResult result = RestoreModule(*m, version, dir, run.Options, [&](const RestorePlan& plan) {
        // Unasked, a module that calls itself otherwise than before, or a version that clears the
        // module, is written only when the command says so.
        bool refused = false;
        if (!ask && plan.NameChanged() && !args.Has("--any-name")) {
            *ctx.Err << "veltcfg: " << VisibleText(NameChangeText(plan)) << "; give --any-name to write "
                     << VisibleText(plan.Version.Label) << " to it\n";
            refused = true;
        }
        if (!ask && plan.ClearsModule && !args.Has("--allow-empty")) {
            *ctx.Err << "veltcfg: " << VisibleText(plan.Version.Label)
                     << " is an empty configuration (no rack, no BT module) and would clear the module; "
                        "give --allow-empty to write it\n";
            refused = true;
        }
        // Tested after both checks, so a single run names both missing options when both apply.
        if (refused) return false;
        // With --yes the plan passes without a question; otherwise the answer typed decides.
        return !ask || AskToRestore(ctx, plan);
    });
    *ctx.Out << m->Name << "  " << m->AddressText() << "  " << VisibleText(RestoreResultText(result, version))
             << std::endl;
    // Stays true without --git, so that a commit nobody asked for does not count as failed.
    bool committed = true;
    if (args.Has("--git")) {
        if (auto error = CommitRestore(dir, *m, version, result)) {
            *ctx.Err << "veltcfg: --git: " << VisibleText(*error) << "; nothing was committed\n";
            committed = false;
        }
    }
    // Push is called only when it was asked for and the commit did not fail. Without --push this
    // is true and leaves the exit code alone.
    const bool pushed = !args.Has("--push") || (committed && Push(ctx, dir));
    if (args.Has("--push") && !committed)
        *ctx.Err << "veltcfg: --push: nothing pushed, as the commit was not made\n";
    // A module that already held the version counts as done, though nothing had to be written.
    const bool holds = result.State == RestoreState::Restored || result.State == RestoreState::AlreadyHeld;
    // The state alone is not enough: a restored module whose result carries a message still exits
    // as not done.
    return holds && result.Message.empty() && committed && pushed ? kPlantExitSame : kPlantExitNotChecked;
}

}  // namespace

// Declared outside the unnamed namespace because, unlike the other four subcommands, it is not
// defined here.
int RunPlantSchedule(CliContext& ctx);

int RunPlant(CliContext& ctx) {
    if (ctx.Args.empty())
        return UsageError(ctx, "missing plant command (check, backup, report, restore or schedule)");
    // A copy, because the erase below moves the next word into the front element and a reference
    // would then read that. Afterwards Args begins with the subcommand's own arguments.
    const std::string sub = ctx.Args.front();
    ctx.Args.erase(ctx.Args.begin());
    if (sub == "check") return RunPlantCheck(ctx);
    if (sub == "backup") return RunPlantBackup(ctx);
    if (sub == "report") return RunPlantReport(ctx);
    if (sub == "restore") return RunPlantRestore(ctx);
    if (sub == "schedule") return RunPlantSchedule(ctx);
    return UsageError(ctx,
                      "unknown plant command '" + sub + "' (check, backup, report, restore or schedule)");
}

}  // namespace velt::cli
