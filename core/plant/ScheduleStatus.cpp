/*
 * Compares what a schedule should have run with what the log shows. ScheduleMissedRun reads the
 * record, uses it to pick the log, reduces that log to its latest run with LatestRun and gives the
 * stamp to MissedRunText.
 */
#include "plant/ScheduleStatus.h"

#include "plant/PlantHooks.h"

namespace velt {

std::string LoggedRun::Text() const {
    if (Stamp.empty()) return {};
    int modules = 0;
    std::string parts;
    for (const auto& [result, count] : Results) {
        modules += count;
        parts += (parts.empty() ? "" : ", ") + std::to_string(count) + " " + result;
    }
    return std::to_string(modules) + (modules == 1 ? " module: " : " modules: ") + parts;
}

LoggedRun LatestRun(const std::map<std::string, ModuleLogSummary>& log) {
    LoggedRun run;
    // Stamps are compared as text, so this relies on later ones sorting higher; the empty start
    // loses to any real stamp.
    for (const auto& [name, summary] : log)
        if (summary.HasBackupLine() && summary.Last.Time > run.Stamp) run.Stamp = summary.Last.Time;
    // Modules last logged at an older stamp are left out: with A and B at the newest and C before
    // it, two are counted.
    for (const auto& [name, summary] : log)
        if (!run.Stamp.empty() && summary.Last.Time == run.Stamp) ++run.Results[summary.Last.Result];
    return run;
}

const char* ScheduleLogName(const PlantSchedule& schedule) {
    return schedule.Check ? kCheckLogName : kBackupLogName;
}

ErrorText ScheduleMissedRun(const std::string& inventory, const std::string& into,
                            std::chrono::system_clock::time_point now, std::string& text,
                            std::vector<std::string>* notes) {
    text.clear();
    std::optional<ScheduleRecord> record;
    if (auto error = ReadScheduleRecord(inventory, into, record)) return error;
    if (!record) return std::nullopt;
    std::map<std::string, ModuleLogSummary> log;
    if (auto error = ReadLogSummary(into, ScheduleLogName(record->Schedule), log, notes)) return error;
    text = MissedRunText(*record, LatestRun(log).Stamp, now);
    return std::nullopt;
}

}  // namespace velt
