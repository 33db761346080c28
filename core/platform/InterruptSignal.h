#pragma once

#include <optional>

#include "platform/CancelSignal.h"

namespace velt {

// While it lives, Ctrl+C (and a request to terminate) raises cancel instead of ending the program, so
// a long command can stop cleanly: connections closed, what is finished kept. A second Ctrl+C ends
// the program as usual. One at a time per process.
class InterruptRaisesCancel {
  public:
    explicit InterruptRaisesCancel(CancelSignal& cancel);
    ~InterruptRaisesCancel();
    InterruptRaisesCancel(const InterruptRaisesCancel&) = delete;
    InterruptRaisesCancel& operator=(const InterruptRaisesCancel&) = delete;
};

// What the user or the system sends a console program to stop it.
enum class StopRequest {
    CtrlC,
    CtrlBreak,     // on POSIX a request to terminate (SIGTERM)
    CloseConsole,  // the console window is closed: Windows ends the program when the handler returns
};

// A seam for tests: delivers the request to this process as the system does (on Windows the handler
// is called as the system calls it, from the calling thread; on POSIX the signal is raised) and tells
// whether the program's handler took it; false when the system would end the program now (it is not
// delivered then). Nothing where the system has no such request (CloseConsole on POSIX).
std::optional<bool> DeliverStopRequest(StopRequest request);

}  // namespace velt
