#include <time.h>  // NOLINT(modernize-deprecated-headers): tzset() and localtime_r() are POSIX

#include "platform/LocalTimeSystem.h"

namespace velt {

void ReadTimeZone() {
    tzset();  // localtime_r need not read TZ again by itself
}

bool LocalCalendarOf(std::time_t t, std::tm& out) {
    return localtime_r(&t, &out) != nullptr;
}

}  // namespace velt
