/*
 * Supplies the POSIX side of the system differences: expected error texts, reasons to skip, and
 * helpers that set up files, environment variables and process checks. An empty SkipReason lets a
 * case run, while a text makes the test skip with it.
 */
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX, <csignal> need not declare it
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "support/SystemCases.h"

namespace velt::test {

bool IsWindows() {
    return false;
}

std::string NoSuchFileText() {
    return std::generic_category().message(ENOENT);
}

std::string ControlCharacterFolderText() {
    // A control character is legal in a POSIX file name, so only the missing folder is reported,
    // with the same text as any missing name.
    return std::generic_category().message(ENOENT);
}

SkipReason UnlessPermissionBits() {
    return std::nullopt;
}

SkipReason UnlessReadOnlyFilesAreKept() {
    return "POSIX: a save replaces the folder's entry, which the folder's permission allows, not the file's";
}

SkipReason UnlessDeviceNames() {
    return "POSIX: devices live in /dev; a name like NUL in another folder is a plain file name";
}

SkipReason UnlessExclusiveOpen() {
    return "POSIX: no open keeps other processes from opening a file";
}

SkipReason UnlessZombies() {
    return std::nullopt;
}

SkipReason UnlessBackslashSeparates() {
    return "POSIX: a backslash is a character of a file name";
}

SkipReason UnlessProgramExtensions() {
    return "POSIX: a program's name is its file's whole name";
}

SkipReason UnlessResetsReachTheReader() {
    return std::nullopt;
}

std::vector<std::string> NonRegularNames(const std::filesystem::path& dir) {
    const std::string fifo = (dir / "a-pipe.VeltAbRioAdpt").string();
    // mkfifo fails when the name already exists, so a second call for the same folder returns an
    // empty list.
    if (mkfifo(fifo.c_str(), 0600) != 0) return {};
    return {fifo};
}

std::unique_ptr<ExclusiveHold> HoldExclusively(const std::string& /*path*/) {
    // There is nothing to hold here; UnlessExclusiveOpen gives the reason to skip such cases.
    return nullptr;
}

// A zombie still answers kill(pid, 0).
bool ProcessIsGone(ProcessId pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Signal 0 is not delivered, it only checks that the process exists. ESRCH alone counts as
    // gone: a failure with EPERM means the process is there but may not be signalled.
    while (!(kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The tests that set the environment run on the test's own thread, with no other thread reading it.
ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): see above
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    // Comes after the old value was copied into old_, because this call replaces it; the 1 asks
    // for an existing value to be overwritten.
    setenv(name_.c_str(), value.c_str(), 1);  // NOLINT(concurrency-mt-unsafe): see above
}

// A variable that was not set before is removed, not left empty, while one that was set but empty
// gets its empty value back.
ScopedEnvironment::~ScopedEnvironment() {
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);  // NOLINT(concurrency-mt-unsafe): see above
    else
        unsetenv(name_.c_str());  // NOLINT(concurrency-mt-unsafe): see above
}

}  // namespace velt::test
