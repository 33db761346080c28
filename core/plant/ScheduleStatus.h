#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plant/BackupLog.h"
#include "plant/PlantSchedule.h"
#include "platform/ErrorText.h"

namespace velt {

// The latest run a log tells of: its stamp and how many of its modules ended with each result.
struct LoggedRun {
    std::string Stamp;                   // empty when the log holds no run
    std::map<std::string, int> Results;  // "ok": 3, "unreachable": 1 (a check's: "same", "differs", ...)

    // "3 modules: 2 ok, 1 unreachable"; empty without a run.
    [[nodiscard]] std::string Text() const;
};

// The latest run of a log summary: every module's last line of the latest stamp (a run writes one
// stamp for all its modules).
LoggedRun LatestRun(const std::map<std::string, ModuleLogSummary>& log);

// The log the schedule's runs write into the folder: the check log or the backup log.
const char* ScheduleLogName(const PlantSchedule& schedule);

// What the schedule of the inventory (full path) and folder has missed, as MissedRunText tells it,
// from its record and the log in the folder; empty when there is no schedule or nothing is missed.
// notes (when given) receive what of the log was passed over.
ErrorText ScheduleMissedRun(const std::string& inventory, const std::string& into,
                            std::chrono::system_clock::time_point now, std::string& text,
                            std::vector<std::string>* notes = nullptr);

}  // namespace velt
