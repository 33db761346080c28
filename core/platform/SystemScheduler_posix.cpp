/*
 * Registering writes a .service and a .timer file, then has systemctl reload, enable and, for a
 * replacement, restart the timer; a failure on the way leads into the removal routine. Reading
 * takes the definition from the timer file itself and asks systemctl only for the next start.
 * Removing disables the timer, deletes both files and reloads. No other record is kept: the files
 * on disk decide whether a task exists, and each operation checks the name before building a path
 * from it.
 */
#include <filesystem>

#include "files/WholeFile.h"
#include "platform/AtomicFile.h"
#include "platform/FaultSeams.h"
#include "platform/PathNames.h"
#include "platform/ProgramSearch.h"
#include "platform/RunProgram.h"
#include "platform/SystemScheduler.h"
#include "platform/UserAndComputer.h"

// systemd user timers: the two units in the user's unit folder, started and stopped through
// systemctl --user. systemctl is found on PATH and the folder follows XDG_CONFIG_HOME, as systemd
// itself finds them.

namespace velt {
namespace {

constexpr int kSystemctlTimeLimitMs = 30000;

// A relative XDG_CONFIG_HOME is passed over as if unset. With /cfg the result is
// /cfg/systemd/user; otherwise it is .config/systemd/user under HOME.
std::string UnitFolder() {
    if (auto config = EnvironmentVariable("XDG_CONFIG_HOME"); config && IsAbsolutePath(*config))
        return PathInFolder(PathInFolder(*config, "systemd"), "user");
    return PathInFolder(EnvironmentVariable("HOME").value_or(""), ".config/systemd/user");
}

// The name becomes part of file paths and unit names, so '/' and '.' are refused along with the
// empty name: "../x" cannot lead out of the unit folder.
bool IsTaskName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

// Runs systemctl --user with args; the reason when it did not start or did not succeed.
ErrorText Systemctl(const std::vector<std::string>& args, std::string* output = nullptr) {
    std::vector<std::string> command = {"systemctl", "--user"};
    command.insert(command.end(), args.begin(), args.end());
    ProgramOutcome outcome;
    ProgramOptions options;
    options.TimeLimitMs = kSystemctlTimeLimitMs;
    if (auto error = RunProgram(command, outcome, options)) return error;
    // Handed over before the exit code is looked at, so the caller gets the output of a failed
    // command too.
    if (output != nullptr) *output = outcome.Output;
    if (outcome.ExitCode == 0) return std::nullopt;
    std::string words;
    for (const auto& a : command) words += (words.empty() ? "" : " ") + a;
    std::string said = outcome.Output;
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
    return words + (outcome.TimedOut ? " did not end in time" : " failed") +
           (said.empty() ? "" : ": " + said);
}

// Why no user systemd can take the timer; nothing when one runs.
std::optional<std::string> NoUserSystemd() {
    // Cheapest test first. The last one has to reach the running user manager, so it also catches
    // a systemctl that is installed while no user manager answers.
    if (SystemSchedulerHidden()) return std::string("no scheduler of the system is to be used");
    if (!FindProgramOnPath("systemctl")) return std::string("no systemctl on this computer");
    if (auto error = Systemctl({"show-environment"})) return error;
    return std::nullopt;
}

// A file that is already absent gives false and no error. An error already held in error is kept,
// so the first failure is the one reported.
bool RemoveFile(const std::string& path, ErrorText& error) {
    std::error_code ec;
    const bool removed = std::filesystem::remove(FsPath(path), ec);
    if (ec && !error) error = "cannot remove " + path + ": " + ec.message();
    return removed;
}

}  // namespace

ErrorText RegisterScheduledTask(const ScheduledTaskTexts& task, const std::string& /*password*/,
                                ScheduledTaskPlace& place) {
    place = {};
    if (!IsTaskName(task.Name)) return "'" + task.Name + "' is no name for a scheduled run";
    if (auto reason = NoUserSystemd()) {
        place.Advice = "No user systemd runs on this computer (" + *reason +
                       "): add this line to your crontab (crontab -e) instead:\n" + task.CrontabLine;
        return std::nullopt;
    }
    const std::string folder = UnitFolder();
    std::error_code ec;
    std::filesystem::create_directories(FsPath(folder), ec);
    if (ec) return "cannot make the folder " + folder + ": " + ec.message();
    const std::string timer = PathInFolder(folder, task.Name + ".timer");
    const std::string service = PathInFolder(folder, task.Name + ".service");
    // Asked before the timer is written; afterwards the file would exist in every case.
    const bool replacing = std::filesystem::exists(FsPath(timer), ec);
    // The service goes first, so a new timer file never appears without the unit it starts. The
    // reload must follow both writes, or systemd would go on with the definitions it had loaded.
    ErrorText error = WriteFileAtomically(service, task.ServiceUnit);
    if (!error) error = WriteFileAtomically(timer, task.TimerUnit);
    if (!error) error = Systemctl({"daemon-reload"});
    if (!error) error = Systemctl({"enable", "--now", task.Name + ".timer"});
    // A timer that was running goes on with its old calendar until it is started anew.
    if (!error && replacing) error = Systemctl({"restart", task.Name + ".timer"});
    if (error) {
        // Nothing half registered stays behind.
        bool removed = false;
        // This takes away an earlier task of the same name as well. Its own error is dropped, so
        // the caller sees what made the registration fail.
        RemoveScheduledTask(task.Name, removed);
        return error;
    }
    place.Registered = true;
    place.Where = "systemd user timer " + task.Name + ".timer";
    const std::string user = CurrentUserName();
    place.Advice =
        "The timer runs while you are logged in; for runs while nobody is, let your user manager "
        "stay on: loginctl enable-linger " +
        (user.empty() ? std::string("USER") : user);
    return std::nullopt;
}

ErrorText ReadScheduledTask(const std::string& name, ScheduledTaskState& state) {
    state = {};
    if (!IsTaskName(name)) return "'" + name + "' is no name for a scheduled run";
    if (SystemSchedulerHidden()) return std::nullopt;
    const std::string timer = PathInFolder(UnitFolder(), name + ".timer");
    bool missing = false;
    // An absent file means "not registered" and leaves Found false; other read failures are
    // errors.
    if (auto error = ReadWholeFile(timer, state.Definition, &missing)) {
        if (missing) return std::nullopt;
        return error;
    }
    state.Found = true;
    std::string output;
    if (!FindProgramOnPath("systemctl") ||
        Systemctl({"show", name + ".timer", "-p", "NextElapseUSecRealtime", "--value"}, &output))
        return std::nullopt;  // the definition is there; when it runs next is not told
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    state.NextRun = output;
    return std::nullopt;
}

ErrorText RemoveScheduledTask(const std::string& name, bool& removed) {
    removed = false;
    if (!IsTaskName(name)) return "'" + name + "' is no name for a scheduled run";
    if (SystemSchedulerHidden()) return std::nullopt;
    const std::string folder = UnitFolder();
    const std::string timer = PathInFolder(folder, name + ".timer");
    const std::string service = PathInFolder(folder, name + ".service");
    std::error_code ec;
    // One file of the pair is enough to go on, so a half-written registration is cleared too.
    if (!std::filesystem::exists(FsPath(timer), ec) && !std::filesystem::exists(FsPath(service), ec))
        return std::nullopt;
    const bool systemd = !NoUserSystemd();
    ErrorText error;
    // Comes before the deletion because systemctl needs the unit file to disable it. A failure is
    // remembered but does not keep the files from being deleted.
    if (systemd) error = Systemctl({"disable", "--now", name + ".timer"});
    removed = RemoveFile(timer, error);
    // The call stands left of || on purpose: with removed first, a deleted timer would
    // short-circuit it and the service file would stay.
    removed = RemoveFile(service, error) || removed;
    if (systemd) {
        auto reload = Systemctl({"daemon-reload"});
        if (!error) error = reload;
    }
    return error;
}

}  // namespace velt
