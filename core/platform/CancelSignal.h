#pragma once

#include <atomic>

namespace velt {

// A request to stop a long wait, raised from another thread. Its descriptor becomes readable when it
// is raised, so a poll() that waits on it beside a socket ends at once instead of after its timeout.
class CancelSignal {
  public:
    CancelSignal();
    ~CancelSignal();
    CancelSignal(const CancelSignal&) = delete;
    CancelSignal& operator=(const CancelSignal&) = delete;

    // Thread-safe; raising twice is raising once.
    void Raise();
    // Clears the request for the next command.
    void Reset();
    [[nodiscard]] bool IsRaised() const { return raised_.load(); }
    // Readable while raised; -1 when no descriptor could be made (the signal then only sets the flag).
    [[nodiscard]] int Fd() const { return fds_[0]; }

  private:
    int fds_[2] = {-1, -1};
    std::atomic<bool> raised_{false};
};

}  // namespace velt
