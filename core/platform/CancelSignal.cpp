/*
 * Backs a stop request with a flag and a non-blocking pipe: raising sets the flag and writes a
 * byte, resetting clears the flag and drains the pipe.
 */
#include "platform/CancelSignal.h"

#include <fcntl.h>
#include <unistd.h>

namespace velt {

CancelSignal::CancelSignal() {
    if (pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
}

CancelSignal::~CancelSignal() {
    for (int fd : fds_)
        if (fd >= 0) close(fd);
}

void CancelSignal::Raise() {
    // While the flag is set, a further raise writes no byte.
    if (raised_.exchange(true)) return;
    if (fds_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(fds_[1], &byte, 1);
    }
}

void CancelSignal::Reset() {
    raised_.store(false);
    if (fds_[0] < 0) return;
    char buffer[16];
    while (read(fds_[0], buffer, sizeof buffer) > 0) {
    }
}

}  // namespace velt
