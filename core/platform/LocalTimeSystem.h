#pragma once

#include <ctime>

namespace velt {

// The parts of the local clock each system names otherwise.

// Reads the time zone again (TZ where set), so that a change of it counts.
void ReadTimeZone();

// The local calendar time of t; false when the system cannot tell it.
bool LocalCalendarOf(std::time_t t, std::tm& out);

}  // namespace velt
