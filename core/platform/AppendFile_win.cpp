/*
 * Appends to a file through a Windows handle: the size and last byte decide, through AppendedText,
 * what goes before the bytes, and the result is written in chunks. After the open, each failure
 * leaves through fail, which closes the handle and reports the system's last error.
 */
#include <windows.h>

#include <algorithm>

#include "platform/AppendFile.h"
#include "platform/FaultSeams.h"
#include "platform/WinApi_win.h"

namespace velt {

ErrorText AppendToFile(const std::string& path, std::string_view bytes, const AppendedLines& lines) {
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end of the file, as O_APPEND
    // does. Reading is for the last byte only.
    const auto wide = win::WidePath(path);
    const HANDLE h = wide ? CreateFileW(wide->c_str(), FILE_APPEND_DATA | FILE_READ_DATA,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr)
                          : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE) return "cannot open '" + path + "': " + win::SystemMessage(GetLastError());
    const auto fail = [&](const char* what) {
        // Read before CloseHandle, which may change the last error.
        const DWORD err = GetLastError();
        CloseHandle(h);
        return ErrorText(std::string(what) + " '" + path + "': " + win::SystemMessage(err));
    };
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) return fail("cannot read");
    char last = '\n';
    // An empty file has no last byte, and size minus one would be negative; last then keeps its
    // preset value.
    if (size.QuadPart > 0) {
        // Gives ReadFile the position of the last byte as two 32-bit halves: for a file of
        // 4294967297 bytes the offset is 4294967296, so Offset is 0 and OffsetHigh is 1.
        OVERLAPPED at{};
        const auto offset = static_cast<unsigned long long>(size.QuadPart - 1);
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD read = 0;
        if (!ReadFile(h, &last, 1, &read, &at) || read != 1) return fail("cannot read");
    }
    const std::string text = AppendedText(bytes, lines, static_cast<unsigned long long>(size.QuadPart), last);
    size_t done = 0;
    while (done < text.size()) {
        bool full = false;
        const size_t allowed = FileWriteAllowance(text.size() - done, full);
        if (full) {
            // No system call has failed here, so the error that fail reports is set by hand.
            SetLastError(ERROR_DISK_FULL);
            return fail("cannot write");
        }
        DWORD written = 0;
        // WriteFile takes a 32-bit count; the cap of 1 GiB keeps a larger size from being cut by
        // the cast, and the loop writes the rest.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(allowed, 1u << 30));
        if (!WriteFile(h, text.data() + done, chunk, &written, nullptr)) return fail("cannot write");
        done += written;
    }
    CloseHandle(h);
    return std::nullopt;
}

}  // namespace velt
