/*
 * Lifts the soft limit on open descriptors toward the wanted number, never past the hard limit,
 * and reports what then holds.
 */
#include <sys/resource.h>

#include <algorithm>

#include "platform/OpenFileLimit.h"

namespace velt {

size_t RaiseOpenFileLimit(size_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        // With a hard limit of 4096 and 10000 wanted, the soft limit becomes 4096.
        const rlim_t raised = limit.rlim_max == RLIM_INFINITY ? static_cast<rlim_t>(wanted)
                                                              : std::min<rlim_t>(limit.rlim_max, wanted);
        rlimit next = limit;
        next.rlim_cur = raised;
        if (setrlimit(RLIMIT_NOFILE, &next) == 0) limit.rlim_cur = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? wanted : static_cast<size_t>(limit.rlim_cur);
}

}  // namespace velt
