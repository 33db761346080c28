#include "platform/ProgramDir.h"
#include "platform/WinApi_win.h"

namespace velt {

std::optional<std::string> ProgramDir() {
    // The buffer grows until the whole path fits: a path may be longer than MAX_PATH.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return std::nullopt;
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        if (path.size() >= 32768) return std::nullopt;
        path.resize(path.size() * 2);
    }
    // Cut before the last backslash.
    const auto cut = path.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return std::nullopt;
    return win::Utf8(std::wstring_view(path).substr(0, cut));
}

}  // namespace velt
