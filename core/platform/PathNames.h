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

// The file name of a program of this system: on Windows with ".exe" appended.
std::string ProgramFileName(std::string_view name);

// A path held as UTF-8 as the standard library's path, for opening files with streams and listing
// folders: on Windows through the wide-character API, so that every character of the name reaches the
// system. A text that is not UTF-8 gives an empty path on Windows, which names no file.
std::filesystem::path PathFromUtf8(const std::string& utf8);
// The reverse.
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace velt
