#pragma once

#include <chrono>
#include <optional>

namespace velt {

// A moment as the computer's clock on the wall shows it, in its time zone (TZ where set).
struct LocalTime {
    int Year = 1970;
    int Month = 1;  // 1-12
    int Day = 1;    // 1-31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Weekday = 0;  // 0 Monday ... 6 Sunday
};

// The local time of a moment. The zone is looked up anew each time, so that a change of TZ counts.
LocalTime LocalTimeOf(std::chrono::system_clock::time_point time);

// The moment of a local time (Weekday is not read; a day or hour past its end goes on into the next).
// A time that the clock skips when it goes forward is taken an hour later (02:30 as 03:30), a time
// the clock shows twice as one of the two, as the system picks. Nothing when the system cannot tell.
std::optional<std::chrono::system_clock::time_point> TimeOfLocal(const LocalTime& local);

}  // namespace velt
