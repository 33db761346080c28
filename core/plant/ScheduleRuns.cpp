#include <algorithm>

#include "plant/PlantSchedule.h"
#include "plant/UtcTime.h"
#include "platform/Format.h"
#include "platform/LocalTime.h"

// When the runs of a schedule fall: in the computer's local time, day by day, as the system's scheduler
// starts them, so that a daily 02:30 stays 02:30 on the wall clock across a change of summer time.

namespace velt {
namespace {

using TimePoint = std::chrono::system_clock::time_point;

// Every start of the schedule on the local days from first to last days after the local day of around.
std::vector<TimePoint> StartsAround(const PlantSchedule& s, TimePoint around, int first, int last) {
    using namespace std::chrono;
    const LocalTime here = LocalTimeOf(around);
    const sys_days today{year{here.Year} / month{static_cast<unsigned>(here.Month)} /
                         day{static_cast<unsigned>(here.Day)}};
    std::vector<TimePoint> starts;
    for (int offset = first; offset <= last; ++offset) {
        const sys_days date = today + days{offset};
        const year_month_day ymd{date};
        const int dayOfWeek = static_cast<int>((weekday{date}.c_encoding() + 6) % 7);  // Monday 0
        if (s.Kind == ScheduleKind::Weekdays && (s.Weekdays & (1U << dayOfWeek)) == 0) continue;
        const int step = s.Kind == ScheduleKind::EveryHours && s.EveryHours > 0 ? s.EveryHours : 24;
        for (int hour = s.Hour; hour < 24; hour += step) {
            LocalTime at;
            at.Year = static_cast<int>(ymd.year());
            at.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
            at.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
            at.Hour = hour;
            at.Minute = s.Minute;
            if (auto time = TimeOfLocal(at)) starts.push_back(*time);
        }
    }
    return starts;
}

}  // namespace

std::string LocalMinuteText(TimePoint time) {
    const LocalTime t = LocalTimeOf(time);
    return Format("%04d-%02d-%02d %02d:%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute);
}

std::optional<TimePoint> LastDueRun(const ScheduleRecord& record, TimePoint now, std::chrono::minutes grace) {
    const auto registered = TimeOfStamp(record.Registered);
    if (!registered) return std::nullopt;
    const TimePoint latest = now - grace;
    std::optional<TimePoint> due;
    // A week and a day back holds a start of every schedule that CheckSchedule lets pass.
    for (const TimePoint start : StartsAround(record.Schedule, latest, -8, 1))
        if (start <= latest && start >= *registered && (!due || start > *due)) due = start;
    return due;
}

TimePoint NextRun(const PlantSchedule& schedule, TimePoint now) {
    std::optional<TimePoint> next;
    for (const TimePoint start : StartsAround(schedule, now, -1, 8))
        if (start > now && (!next || start < *next)) next = start;
    return next.value_or(TimePoint::max());
}

std::string MissedRunText(const ScheduleRecord& record, const std::string& lastRun, TimePoint now) {
    const auto due = LastDueRun(record, now);
    if (!due) return {};
    if (const auto last = TimeOfStamp(lastRun); last && *last >= *due) return {};
    return std::string("no scheduled ") + (record.Schedule.Check ? "check" : "backup") + " since " +
           LocalMinuteText(*due) + "; scheduled " + ScheduleText(record.Schedule);
}

}  // namespace velt
