#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace velt {

// Starts the program at `path` (a relative path is taken from the current folder) with the argument vector
// `args` (args[0] included) in the working directory `workDir`, without a shell and without a search of PATH.
// The caller does not wait for it; the child is reaped when it ends, so it never stays behind as a zombie,
// and no other child of the process is touched. Returns the child's process id, or nothing when it did not
// start.
std::optional<pid_t> StartDetached(const std::string& path, const std::vector<std::string>& args,
                                   const std::string& workDir);

}  // namespace velt
