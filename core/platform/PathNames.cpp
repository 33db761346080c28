/*
 * Joins, splits and completes UTF-8 paths as text; only FullPathOf asks the system for anything,
 * the current folder. What counts as a separator comes from IsPathSeparator, so the same code
 * serves each system.
 */
#include "platform/PathNames.h"

#include <system_error>

namespace velt {
namespace {

size_t LastSeparator(const std::string& path) {
    // The counter stays one above the index it tests, so the unsigned value can stop at 0 without
    // wrapping.
    for (size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1])) return i - 1;
    return std::string::npos;
}

}  // namespace

std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (IsPathSeparator(folder.back())) return folder + name;
    return folder + PathSeparator() + name;
}

std::string FolderPartOf(const std::string& path) {
    const auto slash = LastSeparator(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNamePartOf(const std::string& path) {
    const auto slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FullPathOf(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(PathFromUtf8(path), ec);
    if (ec) return path;
    // The loop below spares a lone "/" and a drive root such as "C:\", which without its separator
    // would mean the drive's current folder.
    std::string text = Utf8FromPath(full.lexically_normal());
    // "dir/" names the folder as "dir" does.
    while (text.size() > 1 && IsPathSeparator(text.back()) && !(text.size() == 3 && text[1] == ':'))
        text.pop_back();
    return text;
}

}  // namespace velt
