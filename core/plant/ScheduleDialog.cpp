/*
 * Carries the Schedule dialog from opening to result and words what the window shows of a
 * schedule. The constructor loads the record, OnOk checks the fields, and ApplySchedule hands them
 * to SetPlantSchedule, which registers the task and writes the record. ApplySchedule and
 * RemoveSchedule turn errors into text for the user, and ScheduleLine combines the record with the
 * log's latest run.
 */
#include "plant/ScheduleDialog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "plant/ScheduleStatus.h"
#include "plant/UtcTime.h"
#include "platform/Format.h"
#include "platform/PathNames.h"
#include "platform/SchedulerLogon.h"

namespace velt {

ScheduleDialog::ScheduleDialog(const std::string& inventory, const std::string& into) {
    // On an error Existing stays empty, since the read resets it first, so the fields keep their
    // defaults and LoadError says why.
    LoadError = ReadScheduleRecord(inventory, into, Existing);
    if (Existing) Schedule = Existing->Schedule;
    // The window's inventory and folder are what is scheduled, whatever the record names.
    Schedule.Inventory = inventory;
    Schedule.Into = into;
}

bool ScheduleDialog::OffersLoggedOffRuns() {
    return SchedulerNeedsPasswordForLoggedOffRuns();
}

std::string ScheduleDialog::LoggedOffNote() {
    return LoggedOffRunsNote();
}

std::string ScheduleDialog::HookCommandFor(const std::string& program) {
    // A path without blanks, tabs or quotes goes in bare; otherwise it is wrapped and inner quotes
    // are doubled, so C:\My Tools\a.exe becomes "C:\My Tools\a.exe". An empty path gives a bare
    // pair of quotes.
    if (!program.empty() && program.find_first_of(" \t\"") == std::string::npos) return program;
    std::string word = "\"";
    for (const char c : program) word += c == '"' ? std::string("\"\"") : std::string(1, c);
    return word + "\"";
}

FileChooser ScheduleDialog::HookChooser(const std::string& title) {
    FileChooser chooser;
    chooser.Title = title;
    const std::string programs = ProgramFileName("*");
    chooser.Filter = "Programs (" + programs + ")|" + programs + "|All Files (*)|*||";
    return chooser;
}

bool ScheduleDialog::OnOk(Host& host) const {
    ErrorText error = CheckSchedule(Schedule);
    // The password counts only where the scheduler needs one; elsewhere an empty field passes.
    if (!error && Schedule.WhenLoggedOff && OffersLoggedOffRuns() && Password.empty())
        error =
            "Runs while nobody is logged on need your password: type it, or clear \"Run also when "
            "nobody is logged on\".";
    if (!error) return true;
    host.Ask(*error, kCaption, MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

namespace {

// Overwrites the password before its memory is given back.
void Wipe(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

}  // namespace

ScheduleOutcome ApplySchedule(ScheduleDialog& dialog, const std::string& veltcfg) {
    ScheduledTaskPlace place;
    // A password typed before the choice was cleared again is not passed on.
    const std::string password = dialog.Schedule.WhenLoggedOff ? dialog.Password : std::string();
    std::error_code ec;
    // A run of a program that is not there would fail every night, unseen until a backup is missed.
    ErrorText error;
    if (!std::filesystem::is_regular_file(FsPath(veltcfg), ec))
        error = "veltcfg is not installed beside this program (" + veltcfg +
                "): the scheduler would have nothing to run";
    else
        error = SetPlantSchedule(dialog.Schedule, veltcfg, password, place);
    Wipe(dialog.Password);
    std::string copy = password;
    Wipe(copy);
    if (error) return {false, "The schedule was not set: " + *error};
    // No error does not mean registered: the record may be written although place.Registered is
    // false. Done is then false too, and the advice, if any, follows on its own line.
    std::string text = place.Registered
                           ? "Scheduled " + ScheduleText(dialog.Schedule) + ": " + place.Where + "."
                           : "The schedule was not registered.";
    if (!place.Advice.empty()) text += "\n" + place.Advice;
    return {place.Registered, text};
}

ScheduleOutcome RemoveSchedule(const std::string& inventory, const std::string& into) {
    bool removed = false;
    if (auto error = RemovePlantSchedule(inventory, into, removed))
        return {false, "The schedule was not removed: " + *error};
    // Done is false when nothing was there, though that is no error.
    return {removed, removed ? "The schedule was removed." : "There was no schedule to remove."};
}

std::string ScheduleLine(const std::optional<ScheduleRecord>& record,
                         const std::map<std::string, ModuleLogSummary>& log,
                         std::chrono::system_clock::time_point now) {
    if (!record) return "No schedule.";
    const PlantSchedule& schedule = record->Schedule;
    std::string line;
    const LoggedRun last = LatestRun(log);
    // The log must be the one ScheduleLogName picks for this schedule, or a check would be judged
    // by the stamps of backups.
    const std::string missed = MissedRunText(*record, last.Stamp, now);
    if (!missed.empty()) line = "Warning: " + missed + ". ";
    line += "Scheduled: " + std::string(schedule.Check ? "check " : "backup ") + ScheduleText(schedule);
    if (record->Where.empty()) line += " (not registered with the system's scheduler)";
    line += " \xC2\xB7 next run " + LocalMinuteText(NextRun(schedule, now));
    line += " \xC2\xB7 last run " +
            (last.Stamp.empty() ? std::string("none yet") : UtcTextOfStamp(last.Stamp) + ": " + last.Text());
    return line;
}

}  // namespace velt
