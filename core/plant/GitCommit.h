#pragma once

#include <string>
#include <vector>

#include "platform/ErrorText.h"

namespace velt {

// What git printed, without the line ends and blanks at its end.
std::string GitOutputTrimmed(std::string text);

// Commits the files (paths relative to dir, '/' separated) to the git work tree that holds dir, and
// nothing else of it, with the message. git is started by its argument vector, never through a
// shell; the paths are taken literally, never as patterns. Nothing when committed, else why not:
// git missing, dir in no work tree, or git's own message.
ErrorText CommitToGit(const std::string& dir, const std::vector<std::string>& files,
                      const std::string& message);

}  // namespace velt
