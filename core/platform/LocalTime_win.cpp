#include <time.h>  // NOLINT(modernize-deprecated-headers): _tzset() and localtime_s() are the C runtime's

#include "platform/LocalTimeSystem.h"

namespace velt {

void ReadTimeZone() {
    _tzset();
}

bool LocalCalendarOf(std::time_t t, std::tm& out) {
    return localtime_s(&out, &t) == 0;
}

}  // namespace velt
