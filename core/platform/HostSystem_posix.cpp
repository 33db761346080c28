/*
 * Gives POSIX builds a constant answer, with no run-time check.
 */
#include "platform/HostSystem.h"

namespace velt {

bool RunningUnderWine() {
    return false;
}

}  // namespace velt
