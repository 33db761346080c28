#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/AppendFile.h"

namespace velt {

ErrorText AppendToFile(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return "cannot open '" + path + "': " + std::strerror(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            close(fd);
            return "cannot write '" + path + "': " + std::strerror(err);
        }
        done += static_cast<size_t>(n);
    }
    if (close(fd) != 0) return "cannot write '" + path + "': " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace velt
