#include "platform/AtomicFile.h"
#include "platform/FaultSeams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace velt {
namespace {

std::string Failure(const std::string& path, const char* what, int err) {
    return "Unable to write '" + path + "': " + what + " (" + std::generic_category().message(err) + ")";
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Writes contents through a temporary file, then replaces path or (without replace) links it in only
// where no file of that name exists.
ErrorText WriteThroughTemporary(const std::string& path, std::string_view contents, bool replace,
                                bool& taken) {
    taken = false;
    // The temporary file must live in the target's folder: rename is atomic only within a file system.
    std::string pattern = path + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return Failure(path, "cannot create a temporary file", errno);
    const std::string tmp(name.data());

    auto abandon = [&](const char* what) {
        const int err = errno;
        close(fd);
        unlink(tmp.c_str());
        return Failure(path, what, err);
    };

    // Keep the permissions of a file that is replaced; a new file gets the usual 0666 less the umask.
    struct stat st {};
    mode_t mode = 0;
    if (stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) return abandon("cannot set permissions");

    size_t done = 0;
    while (done < contents.size()) {
        bool full = false;
        const size_t allowed = FileWriteAllowance(contents.size() - done, full);
        if (full) {
            errno = ENOSPC;
            return abandon("write failed");
        }
        const ssize_t n = write(fd, contents.data() + done, allowed);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("write failed");
        }
        done += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) return abandon("flush failed");
    if (close(fd) != 0) {
        const int err = errno;
        unlink(tmp.c_str());
        return Failure(path, "close failed", err);
    }
    if (!replace) {
        // link refuses a name that exists, in one step. A file system without hard links (FAT on a
        // stick) falls back to a look before the rename.
        int err = link(tmp.c_str(), path.c_str()) == 0 ? 0 : errno;
        if (err == EPERM || err == EOPNOTSUPP || err == ENOSYS) {
            struct stat existing {};
            err = lstat(path.c_str(), &existing) == 0 ? EEXIST : 0;
            if (err == 0 && rename(tmp.c_str(), path.c_str()) != 0) err = errno;
        }
        unlink(tmp.c_str());
        if (err != 0) {
            taken = err == EEXIST;
            return Failure(path, "cannot create the file", err);
        }
    } else if (rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        unlink(tmp.c_str());
        return Failure(path, "cannot replace the file", err);
    }
    // Make the rename itself durable.
    const int dirFd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return std::nullopt;
}

}  // namespace

ErrorText WriteFileAtomically(const std::string& path, std::string_view contents) {
    bool taken = false;
    return WriteThroughTemporary(path, contents, true, taken);
}

ErrorText WriteNewFileAtomically(const std::string& path, std::string_view contents, bool& taken) {
    return WriteThroughTemporary(path, contents, false, taken);
}

}  // namespace velt
