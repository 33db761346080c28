#include <windows.h>

#include "platform/FileLock.h"
#include "platform/WinApi_win.h"

namespace velt {
namespace {

// A virus scanner, an indexer or a sync client may hold the file for a moment without sharing; the
// open is tried again for about this long before the file is taken as held by another run.
constexpr int kOpenAttempts = 20;
constexpr DWORD kOpenPauseMs = 50;

}  // namespace

ErrorText FileLock::TryLock(const std::string& path, bool& busy) {
    busy = false;
    Unlock();
    // Opened with full sharing, so that other programs may read the file; the lock is a byte-range
    // lock on the handle, as flock is on POSIX: a second open, in this process or another, cannot
    // take it, and the system releases it when the process ends.
    const auto wide = win::WidePath(path);
    if (!wide) return "cannot open '" + path + "': " + win::SystemMessage(GetLastError());
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 1;; ++attempt) {
        h = CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) break;
        const DWORD err = GetLastError();
        if (err != ERROR_SHARING_VIOLATION || attempt == kOpenAttempts) {
            // A run of an earlier version holds the file without sharing.
            busy = err == ERROR_SHARING_VIOLATION;
            return "cannot lock '" + path + "': " + win::SystemMessage(err);
        }
        Sleep(kOpenPauseMs);
    }
    OVERLAPPED at{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD err = GetLastError();
        CloseHandle(h);
        busy = err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING;
        return "cannot lock '" + path + "': " + win::SystemMessage(err);
    }
    handle_ = reinterpret_cast<intptr_t>(h);
    return std::nullopt;
}

void FileLock::Unlock() {
    if (handle_ == kNoHandle) return;
    // Closing the handle releases the lock.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the system-neutral header holds the handle as an integer
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNoHandle;
}

}  // namespace velt
