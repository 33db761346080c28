/*
 * Converts between system-clock moments and broken-down local time through the C library, reading
 * the time zone again before each conversion.
 */
#include "platform/LocalTime.h"

#include <ctime>

#include "platform/LocalTimeSystem.h"

namespace velt {

LocalTime LocalTimeOf(std::chrono::system_clock::time_point time) {
    ReadTimeZone();
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    if (!LocalCalendarOf(t, tm)) return {};
    // tm_wday counts from Sunday as 0, so adding 6 modulo 7 turns Sunday into 6 and Monday into 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,          tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     (tm.tm_wday + 6) % 7};
}

std::optional<std::chrono::system_clock::time_point> TimeOfLocal(const LocalTime& local) {
    ReadTimeZone();
    std::tm tm{};
    tm.tm_year = local.Year - 1900;
    tm.tm_mon = local.Month - 1;
    tm.tm_mday = local.Day;
    tm.tm_hour = local.Hour;
    tm.tm_min = local.Minute;
    tm.tm_sec = local.Second;
    // A negative value makes mktime work out for itself whether daylight saving time applies.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

}  // namespace velt
