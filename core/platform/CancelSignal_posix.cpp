/*
 * Implements the signal on POSIX with a flag for IsRaised and a pipe for waiters, which stays
 * readable until Reset drains it.
 */
#include <fcntl.h>
#include <unistd.h>

#include "platform/CancelSignal.h"

namespace velt {

// A pipe: poll() waits on its read end as on a socket.
CancelSignal::CancelSignal() {
    int fds[2];
    // On failure both ends stay kNoSocket, which the other methods check before using them.
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    ends_[0] = fds[0];
    ends_[1] = fds[1];
}

CancelSignal::~CancelSignal() {
    for (const NativeSocket end : ends_)
        if (end != kNoSocket) close(static_cast<int>(end));
}

void CancelSignal::Raise() {
    if (raised_.exchange(true)) return;
    if (ends_[1] != kNoSocket) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(static_cast<int>(ends_[1]), &byte, 1);
    }
}

void CancelSignal::Reset() {
    raised_.store(false);
    if (ends_[0] == kNoSocket) return;
    char buffer[16];
    // The read end does not block, so an empty pipe ends the loop.
    while (read(static_cast<int>(ends_[0]), buffer, sizeof buffer) > 0) {
    }
}

}  // namespace velt
