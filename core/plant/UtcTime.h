#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velt {

// Where the plant commands take the time from; tests give a fixed one.
using PlantClock = std::function<std::chrono::system_clock::time_point()>;
inline std::chrono::system_clock::time_point SystemNow() {
    return std::chrono::system_clock::now();
}

// The time in UTC as "YYYYMMDDTHHMMSSZ": the names of history files and the times of the backup log,
// which sort as they happened.
std::string UtcStamp(std::chrono::system_clock::time_point time);

// The time a stamp stands for; nothing when it is no stamp or no date.
std::optional<std::chrono::system_clock::time_point> TimeOfStamp(std::string_view stamp);

// Whether text has the form of a stamp: YYYYMMDDTHHMMSSZ, digits where the digits are.
bool IsUtcStamp(std::string_view text);

// The time in UTC as "YYYY-MM-DD HH:MM:SS UTC", for people.
std::string UtcText(std::chrono::system_clock::time_point time);

// A stamp as UtcText shows it; the stamp itself when it is no stamp.
std::string UtcTextOfStamp(const std::string& stamp);

}  // namespace velt
