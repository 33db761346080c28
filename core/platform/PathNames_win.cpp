/*
 * Supplies the Windows side of the path helpers, converting between UTF-8 and the wide-character
 * form that native paths have here.
 */
#include "platform/PathNames.h"
#include "platform/WinApi_win.h"

namespace velt {

char PathSeparator() {
    return '\\';
}

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string ProgramFileName(std::string_view name) {
    return std::string(name) + ".exe";
}

std::filesystem::path PathFromUtf8(const std::string& utf8) {
    // A failed conversion becomes the empty path.
    return std::filesystem::path(win::Wide(utf8).value_or(std::wstring()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return win::Utf8(path.native());
}

}  // namespace velt
