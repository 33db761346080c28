/*
 * Appends to a file through a POSIX descriptor: it opens the file, reads its size and last byte,
 * lets AppendedText put the right prefix before the bytes, then writes until nothing is left.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/AppendFile.h"
#include "platform/FaultSeams.h"

namespace velt {

ErrorText AppendToFile(const std::string& path, std::string_view bytes, const AppendedLines& lines) {
    // Read access is needed for the last byte only. O_NOFOLLOW makes the open fail when the path's
    // last part is a symbolic link.
    const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return "cannot open '" + path + "': " + std::generic_category().message(errno);
    const auto fail = [&](const char* what) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        close(fd);
        return ErrorText(std::string(what) + " '" + path + "': " + std::generic_category().message(err));
    };
    struct stat st {};
    if (fstat(fd, &st) != 0) return fail("cannot read");
    char last = '\n';
    if (st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) != 1) return fail("cannot read");
    const std::string text = AppendedText(bytes, lines, static_cast<unsigned long long>(st.st_size), last);
    size_t done = 0;
    while (done < text.size()) {
        bool full = false;
        const size_t allowed = FileWriteAllowance(text.size() - done, full);
        if (full) {
            errno = ENOSPC;
            return fail("cannot write");
        }
        const ssize_t n = write(fd, text.data() + done, allowed);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        // write may take fewer bytes than asked, so the next round goes on from here.
        done += static_cast<size_t>(n);
    }
    if (close(fd) != 0) return "cannot write '" + path + "': " + std::generic_category().message(errno);
    return std::nullopt;
}

}  // namespace velt
