#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velt {

// The system's number of a process.
using ProcessId = std::int64_t;

// Starts the program at `path` (a relative path is taken from the current folder) with the argument vector
// `args` (args[0] included) in the working directory `workDir`, without a shell and without a search of PATH.
// The caller does not wait for it; the child is reaped when it ends, so it never stays behind as a zombie,
// and no other child of the process is touched. On Windows the arguments reach the program as they are
// (quoted for the system's parsing of a command line), and a console program gets no console window.
// Returns the child's process id, or nothing when it did not start.
std::optional<ProcessId> StartDetached(const std::string& path, const std::vector<std::string>& args,
                                       const std::string& workDir);

// The command line that hands args to a Windows program: each argument quoted so that the system's
// parsing (CommandLineToArgvW) gives it back unchanged. Nothing when args[0] holds a quote, which that
// parsing cannot give back. Used by the Windows start; here so that its rules are tested everywhere.
std::optional<std::string> WindowsCommandLine(const std::vector<std::string>& args);

// The arguments after the program's name (args[1] on) as WindowsCommandLine quotes them, for where
// the program's name is given apart (a Task Scheduler action's Arguments).
std::string WindowsArguments(const std::vector<std::string>& args);

}  // namespace velt
