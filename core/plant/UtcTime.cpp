/*
 * Turns clock times into UTC text and back, in two forms: the compact stamp and a spaced one for
 * people. Both writers split the time through PartsOf and differ only in their format string. The
 * functions that take a stamp apart ask IsUtcStamp first, so they can pick digits by fixed
 * position without checking them again.
 */
#include "plant/UtcTime.h"

#include "platform/Format.h"

namespace velt {
namespace {

struct UtcParts {
    int Year;
    unsigned Month, Day, Hour, Minute, Second;
};

// The calendar date and time of day by arithmetic on the clock's count (the proleptic Gregorian
// calendar of std::chrono), so no call of the system's time functions is needed.
UtcParts PartsOf(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // floor, not a cast, so that times before 1970 round down too: half a second before the epoch
    // is 23:59:59 on 1969-12-31, where a cast would give 00:00:00 of the next day.
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    return {static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()),
            static_cast<unsigned>(clock.hours().count()),
            static_cast<unsigned>(clock.minutes().count()),
            static_cast<unsigned>(clock.seconds().count())};
}

}  // namespace

std::string UtcStamp(std::chrono::system_clock::time_point time) {
    const UtcParts p = PartsOf(time);
    return Format("%04d%02u%02uT%02u%02u%02uZ", p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second);
}

std::string UtcText(std::chrono::system_clock::time_point time) {
    const UtcParts p = PartsOf(time);
    return Format("%04d-%02u-%02u %02u:%02u:%02u UTC", p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second);
}

std::string UtcTextOfStamp(const std::string& stamp) {
    if (!IsUtcStamp(stamp)) return stamp;
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
           stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2) + " UTC";
}

bool IsUtcStamp(std::string_view text) {
    // The length comes first: it keeps the fixed indexes here and in the loop inside the text.
    if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z') return false;
    for (size_t i = 0; i < 15; ++i)
        if (i != 8 && (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

std::optional<std::chrono::system_clock::time_point> TimeOfStamp(std::string_view stamp) {
    using namespace std::chrono;
    if (!IsUtcStamp(stamp)) return std::nullopt;
    auto number = [&](size_t at, size_t size) {
        int n = 0;
        for (size_t i = at; i < at + size; ++i) n = n * 10 + (stamp[i] - '0');
        return n;
    };
    const year_month_day date{year{number(0, 4)}, month{static_cast<unsigned>(number(4, 2))},
                              day{static_cast<unsigned>(number(6, 2))}};
    const int h = number(9, 2);
    const int m = number(11, 2);
    const int s = number(13, 2);
    // The form alone lets 20240230T000000Z through; ok() refuses that date. Second 60 is accepted
    // and carries over in the sum, so 23:59:60 becomes 00:00:00 of the next day.
    if (!date.ok() || h > 23 || m > 59 || s > 60) return std::nullopt;
    return sys_days{date} + hours{h} + minutes{m} + seconds{s};
}

}  // namespace velt
