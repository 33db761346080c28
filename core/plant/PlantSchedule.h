#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ErrorText.h"
#include "platform/SystemScheduler.h"

namespace velt {

// The hours an every-N-hours schedule may take: those that divide a day, so that each day's runs fall
// at the same times and every system's scheduler can say it alike.
inline constexpr std::array<int, 8> kScheduleHourSteps = {1, 2, 3, 4, 6, 8, 12, 24};

// How often an unattended run starts.
enum class ScheduleKind {
    Daily,       // every day at Hour:Minute
    Weekdays,    // on the days of Weekdays at Hour:Minute
    EveryHours,  // every EveryHours hours, the first of each day at Hour:Minute past midnight
};

// One plant's unattended run: what runs, when, and for which inventory and backup folder. Times are
// the computer's local time, as the system's scheduler takes them.
struct PlantSchedule {
    std::string Inventory;  // full path of the inventory
    std::string Into;       // full path of the backup folder
    ScheduleKind Kind = ScheduleKind::Daily;
    int Hour = 2;
    int Minute = 30;
    unsigned Weekdays = 0;  // Weekdays: bit 0 Monday ... bit 6 Sunday
    int EveryHours = 0;     // EveryHours: 1, 2, 3, 4, 6, 8, 12 or 24, so each day's runs fall alike
    bool Check = false;     // a plant check that logs into the folder, rather than a backup
    bool Git = false;       // the backup commits what changed to the folder's git work tree
    bool Push = false;      // ... and pushes the commit to the work tree's upstream
    std::string OnChange;   // hook programs as --on-change and --on-failure take them; empty: none
    std::string OnFailure;
    bool WhenLoggedOff = false;  // Windows: runs also while nobody is logged on (needs the password)
};

// Why the schedule cannot be registered (a weekday run without days, an hour out of range, --push
// without --git, a check with --git, a path that is not full, ...); nothing when it can.
ErrorText CheckSchedule(const PlantSchedule& schedule);

// Days as the command line and the record write them: "mon,wed,fri", also ranges such as "mon-fri"
// (names of three letters, any case); false when the text names no day or something else.
bool ParseWeekdays(std::string_view text, unsigned& days);
// The days as "mon,wed,fri".
std::string WeekdaysWords(unsigned days);

// The schedule for people: "daily at 02:30", "on Mon, Wed and Fri at 06:00", "every 4 hours from
// 00:30".
std::string ScheduleText(const PlantSchedule& schedule);

// The name the run is registered under with the system's scheduler: the same for the same inventory
// and folder, so that one schedule per inventory and folder is kept and a new one replaces it.
std::string ScheduleTaskName(const std::string& inventory, const std::string& into);

// The argument vector the scheduler starts: the installed veltcfg (its full path) and the plant
// command with the inventory, the folder and the options.
std::vector<std::string> ScheduledCommand(const PlantSchedule& schedule, const std::string& veltcfg);

// Every system's form of the run: the systemd units and the crontab line, the Task Scheduler task.
ScheduledTaskTexts ScheduleTexts(const PlantSchedule& schedule, const std::string& veltcfg);

// The Task Scheduler definition of the run (schema 1.2): the calendar trigger, StartWhenAvailable so
// a missed run starts when the computer is on again, the action as the program and its arguments
// quoted as Windows splits them, and the logon type (interactive, or with a password).
std::string TaskDefinitionXml(const PlantSchedule& schedule, const std::vector<std::string>& command);

// What the program keeps of a registered schedule, in the backup folder beside the logs.
struct ScheduleRecord {
    PlantSchedule Schedule;
    std::string Registered;  // UTC stamp of the registration
    std::string Where;       // ScheduledTaskPlace::Where; empty when the user was to add a crontab line
    std::string User;        // who registered it, and on which computer
    std::string Computer;
};

// The record's file name in the backup folder: "schedule-NAME.txt" for the task's name.
std::string ScheduleRecordFileName(const std::string& taskName);

// The record as its file holds it: one "key=value" a line; a value's backslash and line breaks are
// written as \\, \n and \r so that every value stays on its line.
std::string ScheduleRecordText(const ScheduleRecord& record);
// The reverse; lines of keys it does not know are passed over, so that a later program's record
// still reads. The reason when the text is no record (the inventory, the folder or the kind missing
// or out of range).
ErrorText ReadScheduleRecordText(std::string_view text, ScheduleRecord& record);

// Registers the schedule with the system's scheduler (replacing the one of the same inventory and
// folder) and keeps its record; password as RegisterScheduledTask takes it, never kept.
ErrorText SetPlantSchedule(const PlantSchedule& schedule, const std::string& veltcfg,
                           const std::string& password, ScheduledTaskPlace& place);

// Removes exactly what SetPlantSchedule registered for the inventory and folder, and its record.
ErrorText RemovePlantSchedule(const std::string& inventory, const std::string& into, bool& removed);

// The record of the inventory and folder's schedule; nothing in record when it has none.
ErrorText ReadScheduleRecord(const std::string& inventory, const std::string& into,
                             std::optional<ScheduleRecord>& record);

// The start of the latest run that was due at least the grace before now, and not before the
// registration; nothing when none is due yet.
std::optional<std::chrono::system_clock::time_point> LastDueRun(
    const ScheduleRecord& record, std::chrono::system_clock::time_point now,
    std::chrono::minutes grace = std::chrono::minutes(60));

// A moment in the computer's local time, to the minute, as schedules are given: "2026-12-14 02:30".
std::string LocalMinuteText(std::chrono::system_clock::time_point time);

// The next start after now.
std::chrono::system_clock::time_point NextRun(const PlantSchedule& schedule,
                                              std::chrono::system_clock::time_point now);

// When a due run is missing from the log (lastRun, a UTC stamp, empty when the log holds none, is
// older than LastDueRun): "no scheduled backup since 2026-12-14 02:30; scheduled daily at 02:30"
// (check for a check's schedule); empty when nothing is missing.
std::string MissedRunText(const ScheduleRecord& record, const std::string& lastRun,
                          std::chrono::system_clock::time_point now);

}  // namespace velt
