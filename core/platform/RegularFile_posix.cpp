#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/RegularFile.h"

namespace velt {

RegularFileReader::~RegularFileReader() {
    if (file_ != kNoFile) close(static_cast<int>(file_));
}

bool RegularFileReader::Open(const std::string& path) {
    if (file_ != kNoFile) return false;
    nameWasFree_ = false;
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; the type is checked right after.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        nameWasFree_ = errno == ENOENT;
        failureText_ = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failureText_ = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        close(fd);
        return false;
    }
    // O_NONBLOCK has no effect on a regular file, so it can stay set.
    file_ = fd;
    return true;
}

RegularFileReader::int_type RegularFileReader::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (file_ == kNoFile) return traits_type::eof();
    for (;;) {
        const ssize_t n = read(static_cast<int>(file_), buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed_ = true;
            failureText_ = std::strerror(errno);
        }
        if (n <= 0) return traits_type::eof();
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }
}

bool CreateEmptyRegularFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace velt
