#pragma once

#include <optional>
#include <string>

namespace velt {

// The value of an environment variable of this process, as UTF-8; nothing when it is not set.
std::optional<std::string> EnvironmentVariable(const std::string& name);

// The character between the folders of a list such as PATH: ';' on Windows, ':' elsewhere.
char PathListSeparator();

// True when path names a regular file that this process may start as a program.
bool IsRunnableFile(const std::string& path);

// The path of the program name (no folder in it) found in the folders of PATH, in their order. Only
// folders given by a full path are searched: an empty entry or a relative one such as "." would mean
// the current folder, where a program of the same name may lie in a shared plant folder. On Windows
// the name gets ".exe", and the current folder, which the system would search first, is not searched
// either. Nothing when no folder holds it.
std::optional<std::string> FindProgramOnPath(const std::string& name);

}  // namespace velt
