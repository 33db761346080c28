#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velt {

// Paths are held as UTF-8 texts everywhere in the program; the system's own form is made only where a
// file is opened. On Windows the folders of a path the program builds are joined with "\", and "/" is
// taken as a separator too; elsewhere the separator is "/".

// The separator the program puts between a folder and a name.
char PathSeparator();
// True for a character that separates the folders of a path on this system.
bool IsPathSeparator(char c);

// The path of a file name inside a folder; an empty folder leaves the name as it is.
std::string PathInFolder(const std::string& folder, const std::string& name);

// The path cut after its last separator, separator kept; empty when it has none.
std::string FolderPartOf(const std::string& path);

// The part of the path after its last separator: the whole path when it has none.
std::string FileNamePartOf(const std::string& path);

// The path made full from the current folder, "." and ".." taken out by name (links are not followed)
// and a separator at its end dropped, so that "dir/" and "dir" give the same; the path as it is when
// the system cannot tell the current folder.
std::string FullPathOf(const std::string& path);

// The file name of a program of this system: on Windows with ".exe" appended.
std::string ProgramFileName(std::string_view name);

// A path held as UTF-8 as the standard library's path, for opening files with streams and listing
// folders: on Windows through the wide-character API, so that every character of the name reaches the
// system. A text that is not UTF-8 gives an empty path on Windows, which names no file.
std::filesystem::path PathFromUtf8(const std::string& utf8);
// The reverse.
std::string Utf8FromPath(const std::filesystem::path& path);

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
