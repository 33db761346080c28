#pragma once

#include <atomic>

#include "platform/Socket.h"

namespace velt {

// A request to stop a long wait, raised from another thread (or a signal handler). Its wait handle
// becomes readable when it is raised, so a WaitForSockets that watches it beside a socket ends at once
// instead of after its timeout.
class CancelSignal {
  public:
    CancelSignal();
    ~CancelSignal();
    CancelSignal(const CancelSignal&) = delete;
    CancelSignal& operator=(const CancelSignal&) = delete;

    // Thread-safe, and async-signal-safe on POSIX; raising twice is raising once.
    void Raise();
    // Clears the request for the next command.
    void Reset();
    [[nodiscard]] bool IsRaised() const { return raised_.load(); }
    // Readable while raised, for WaitForSockets; kNoSocket when none could be made (the signal then
    // only sets the flag).
    [[nodiscard]] NativeSocket WaitHandle() const { return ends_[0]; }

  private:
    // The end that is waited on, and the end that is written to when raised.
    NativeSocket ends_[2] = {kNoSocket, kNoSocket};
    std::atomic<bool> raised_{false};
};

}  // namespace velt
