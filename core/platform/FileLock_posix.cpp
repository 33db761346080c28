#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileLock.h"

namespace velt {

ErrorText FileLock::TryLock(const std::string& path, bool& busy) {
    busy = false;
    Unlock();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return "cannot open '" + path + "': " + std::strerror(errno);
    // flock locks belong to the open file, so a second open in this same process is refused too.
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        close(fd);
        busy = err == EWOULDBLOCK;
        return "cannot lock '" + path + "': " + std::strerror(err);
    }
    handle_ = fd;
    return std::nullopt;
}

void FileLock::Unlock() {
    if (handle_ == kNoHandle) return;
    close(static_cast<int>(handle_));  // closing the file releases the lock
    handle_ = kNoHandle;
}

}  // namespace velt
