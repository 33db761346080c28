#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velt {

// The value of an environment variable of this process, as UTF-8; nothing when it is not set.
std::optional<std::string> EnvironmentVariable(const std::string& name);

// The character between the folders of a list such as PATH: ';' on Windows, ':' elsewhere.
char PathListSeparator();

// True when path names a regular file that this process may start as a program.
bool IsRunnableFile(const std::string& path);

// The file names a program name (no folder in it) is looked for under in a folder, in their order: the
// name itself on POSIX. On Windows as the system's command search finds programs: a name that ends in
// one of the extensions of PATHEXT (".COM;.EXE;.BAT;.CMD" when it is not set) as it is, any other with
// each of them in turn, so that "notify" finds notify.exe and "notify.exe" is not notify.exe.exe.
std::vector<std::string> ProgramFileNames(const std::string& name);

// The path of the program name (no folder in it) found in the folders of PATH, in their order, each
// folder under the names of ProgramFileNames. Only folders given by a full path are searched: an empty
// entry or a relative one such as "." would mean the current folder, where a program of the same name
// may lie in a shared plant folder. On Windows the current folder, which the system would search first,
// is not searched either. Nothing when no folder holds it.
std::optional<std::string> FindProgramOnPath(const std::string& name);

}  // namespace velt
