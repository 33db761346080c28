#pragma once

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

}  // namespace velt
