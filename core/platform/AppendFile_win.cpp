#include <windows.h>

#include <algorithm>

#include "platform/AppendFile.h"
#include "platform/WinApi_win.h"

namespace velt {

ErrorText AppendToFile(const std::string& path, std::string_view bytes) {
    // FILE_APPEND_DATA alone: every write goes to the end of the file, as O_APPEND does.
    const auto wide = win::Wide(path);
    const HANDLE h = wide ? CreateFileW(wide->c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                          : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE) return "cannot open '" + path + "': " + win::SystemMessage(GetLastError());
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) {
            const DWORD err = GetLastError();
            CloseHandle(h);
            return "cannot write '" + path + "': " + win::SystemMessage(err);
        }
        done += written;
    }
    CloseHandle(h);
    return std::nullopt;
}

}  // namespace velt
