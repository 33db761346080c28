#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DetachedProcess.h"

namespace velt::test {

// Where the two systems differ in what a test can set up or expect. A case that cannot apply on this
// system gets the reason, which the test prints when it skips (GTEST_SKIP() << *reason).
using SkipReason = std::optional<std::string>;

// True on Windows, where paths are written with "\" and programs end in ".exe".
bool IsWindows();

// The system's text for a name that does not exist, as the program shows it.
std::string NoSuchFileText();
// Its text for a path through a folder that does not exist and whose name holds a control character
// (a name Windows does not take at all).
std::string ControlCharacterFolderText();

// A file's permission bits (0640) are kept when the file is replaced.
SkipReason UnlessPermissionBits();
// A read-only file is not replaced by a save (POSIX lets the folder's permission decide).
SkipReason UnlessReadOnlyFilesAreKept();
// Every folder holds names the system keeps for devices.
SkipReason UnlessDeviceNames();
// A file can be held open so that no other process may open it.
SkipReason UnlessExclusiveOpen();
// A child process stays behind as a zombie until it is waited for.
SkipReason UnlessZombies();
// A backslash separates the folders of a path (as "/" does).
SkipReason UnlessBackslashSeparates();
// A connection the peer resets is reported as a reset by the receive that finds it.
SkipReason UnlessResetsReachTheReader();
// A program is found by its name without an extension (PATHEXT), and a batch file is one by its name.
SkipReason UnlessProgramExtensions();

// Names in dir that exist but are no regular file and no folder: a FIFO made here on POSIX; on Windows
// the reserved device names, with and without an extension and in other cases.
std::vector<std::string> NonRegularNames(const std::filesystem::path& dir);

// Holds a file open for as long as it lives, sharing nothing with others (UnlessExclusiveOpen).
class ExclusiveHold {
  public:
    virtual ~ExclusiveHold() = default;
};
std::unique_ptr<ExclusiveHold> HoldExclusively(const std::string& path);

// Sets an environment variable of this process (UTF-8) for as long as it lives, then puts back what
// was there.
class ScopedEnvironment {
  public:
    ScopedEnvironment(std::string name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// True once the process has ended and nothing of it is left (no zombie) within limit.
bool ProcessIsGone(ProcessId pid, std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace velt::test
