#include <windows.h>

#include "platform/FileLock.h"
#include "platform/WinApi_win.h"

namespace velt {

ErrorText FileLock::TryLock(const std::string& path, bool& busy) {
    busy = false;
    Unlock();
    // Opened without sharing: no other open of the file succeeds while this handle lives, in this
    // process or another, and the system closes it when the process ends.
    const auto wide = win::Wide(path);
    const HANDLE h = wide ? CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr)
                          : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        busy = err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION;
        return "cannot lock '" + path + "': " + win::SystemMessage(err);
    }
    handle_ = reinterpret_cast<intptr_t>(h);
    return std::nullopt;
}

void FileLock::Unlock() {
    if (handle_ == kNoHandle) return;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the system-neutral header holds the handle as an integer
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNoHandle;
}

}  // namespace velt
