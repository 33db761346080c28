#pragma once

#include <filesystem>
#include <string>

namespace velt {

// The path of a file name inside a folder; an empty folder leaves the name as it is.
inline std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The path cut after its last separator, separator kept; empty when it has none.
inline std::string FolderPartOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether a path starts at a root rather than in some folder: "/x", "\x", "\\server\x" or "C:x", on
// every system alike (a file written on Windows may name a path of either kind).
inline bool IsAbsolutePath(const std::string& path) {
    if (path.empty()) return false;
    if (path[0] == '/' || path[0] == '\\') return true;
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A path as written in a file of folder: absolute paths as they are, others taken from folder.
inline std::string PathFromFolder(const std::string& folder, const std::string& path) {
    return IsAbsolutePath(path) ? path : PathInFolder(folder, path);
}

// A UTF-8 path as std::filesystem takes it: a narrow string would be read in the ANSI code page on
// Windows.
inline std::filesystem::path FsPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace velt
