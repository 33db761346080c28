#include <string>

#include "platform/ProgramSearch.h"
#include "platform/WinApi_win.h"

namespace velt {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const auto wide = win::Wide(name);
    if (!wide) return std::nullopt;
    const DWORD size = GetEnvironmentVariableW(wide->c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD n = GetEnvironmentVariableW(wide->c_str(), value.data(), size);
    if (n == 0 || n >= size) return std::nullopt;
    value.resize(n);
    return win::Utf8(value);
}

char PathListSeparator() {
    return ';';
}

bool IsRunnableFile(const std::string& path) {
    const auto wide = win::WidePath(path);
    if (!wide) return false;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace velt
