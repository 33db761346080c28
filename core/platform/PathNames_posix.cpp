/*
 * Supplies the POSIX side of the path helpers: "/" is the only separator, program names gain no
 * suffix, and path bytes pass through unconverted.
 */
#include "platform/PathNames.h"

namespace velt {

char PathSeparator() {
    return '/';
}

bool IsPathSeparator(char c) {
    return c == '/';
}

std::string ProgramFileName(std::string_view name) {
    return std::string(name);
}

std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(utf8);
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return path.native();
}

}  // namespace velt
