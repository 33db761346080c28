#pragma once

#include <cstdint>
#include <string>

#include "platform/ErrorText.h"

namespace velt {

// An exclusive lock on a file, against every other holder in this process or another. The system
// releases it when the process ends, however it ends, so a run that was killed leaves no stale lock.
class FileLock {
  public:
    FileLock() = default;
    ~FileLock() { Unlock(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the file (creating it when missing) and takes the lock without waiting. busy tells that
    // another holder has it; otherwise a failure is the system's reason, naming the path.
    ErrorText TryLock(const std::string& path, bool& busy);
    // Releases the lock; the file stays.
    void Unlock();
    [[nodiscard]] bool Locked() const { return handle_ != kNoHandle; }

  private:
    static constexpr intptr_t kNoHandle = -1;
    intptr_t handle_ = kNoHandle;  // the descriptor or handle of the open file
};

}  // namespace velt
