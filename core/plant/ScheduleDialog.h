#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "host/Host.h"
#include "plant/BackupLog.h"
#include "plant/PlantSchedule.h"

namespace velt {

// State of the Plant window's "Schedule" dialog: what runs unattended for the window's inventory and
// backup folder, and when. It opens with the schedule registered for them, if any.
class ScheduleDialog : public DialogState {
  public:
    static constexpr const char* kCaption = "Schedule";

    // Reads the record of the inventory and folder's schedule; a record that cannot be read is told by
    // LoadError and the dialog opens with a new schedule (daily at 02:30, a backup).
    ScheduleDialog(const std::string& inventory, const std::string& into);

    PlantSchedule Schedule;  // the fields
    // Asked only for runs while nobody is logged on, where the scheduler needs it; handed to the
    // scheduler by Apply and cleared there, never kept.
    std::string Password;
    std::optional<ScheduleRecord> Existing;  // what is registered now
    ErrorText LoadError;

    // Whether the system's scheduler needs the user's password to start runs while nobody is logged on
    // (Windows): the dialog offers the choice and the password field only then.
    [[nodiscard]] static bool OffersLoggedOffRuns();
    // What the dialog says of runs while nobody is logged on, for this system.
    [[nodiscard]] static std::string LoggedOffNote();

    // The text of a hook field for a program chosen with a file chooser: the path as one word, quoted
    // when it holds blanks, as the hooks' words are read.
    [[nodiscard]] static std::string HookCommandFor(const std::string& program);
    // The file chooser of a hook's program.
    [[nodiscard]] static FileChooser HookChooser(const std::string& title);

    // OK: a schedule that cannot be registered, or a missing password, is told and keeps the dialog
    // open (false).
    bool OnOk(Host& host) const;
};

// What registering or removing did, for the user.
struct ScheduleOutcome {
    bool Done = false;
    std::string Text;
};

// Registers the dialog's schedule, replacing the one before, with veltcfg (its full path) as the
// program that runs; the password is cleared whatever happens.
ScheduleOutcome ApplySchedule(ScheduleDialog& dialog, const std::string& veltcfg);

// Removes the schedule of the inventory and folder.
ScheduleOutcome RemoveSchedule(const std::string& inventory, const std::string& into);

// The Plant window's line for the schedule: "Scheduled: backup daily at 02:30 · next run ... · last
// run ...", with the missed-run warning first when a run is missing; "No schedule." without one.
std::string ScheduleLine(const std::optional<ScheduleRecord>& record,
                         const std::map<std::string, ModuleLogSummary>& log,
                         std::chrono::system_clock::time_point now);

}  // namespace velt
