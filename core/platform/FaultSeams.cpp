#include "platform/FaultSeams.h"

namespace velt {
namespace {

struct WaitFailures {
    int Skip = 0;
    int Count = 0;
    unsigned Error = 0;
};

thread_local WaitFailures waitFailures;

}  // namespace

void FailSocketWaits(int skip, int count, unsigned error) {
    waitFailures = {skip, count, error};
}

bool SocketWaitFails(unsigned& error) {
    WaitFailures& f = waitFailures;
    if (f.Count <= 0) return false;
    if (f.Skip > 0) {
        --f.Skip;
        return false;
    }
    --f.Count;
    error = f.Error;
    return true;
}

}  // namespace velt
