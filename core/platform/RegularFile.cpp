#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velt {

RegularFileReader::~RegularFileReader() {
    if (fd_ >= 0) close(fd_);
}

bool RegularFileReader::Open(const std::string& path) {
    if (fd_ >= 0) return false;
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; the type is checked right after.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        close(fd);
        errno = err;
        return false;
    }
    // O_NONBLOCK has no effect on a regular file, so it can stay set.
    fd_ = fd;
    return true;
}

RegularFileReader::int_type RegularFileReader::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (fd_ < 0) return traits_type::eof();
    for (;;) {
        const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed_ = true;
        if (n <= 0) return traits_type::eof();
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }
}

}  // namespace velt
