/*
 * Thread-local state lets arming calls steer later queries without locks; wait and write queries
 * use up what was armed, while the scheduler flag stays until set again.
 */
#include "platform/FaultSeams.h"

namespace velt {
namespace {

struct WaitFailures {
    int Skip = 0;
    int Count = 0;
    unsigned Error = 0;
};

thread_local WaitFailures waitFailures;
thread_local long long writeAllowance = -1;
thread_local bool schedulerHidden = false;

}  // namespace

void FailSocketWaits(int skip, int count, unsigned error) {
    waitFailures = {skip, count, error};
}

bool SocketWaitFails(unsigned& error) {
    WaitFailures& f = waitFailures;
    if (f.Count <= 0) return false;
    // Skips go first: skip 1 and count 2 answer false, true, true, then false, and error is
    // written only on true.
    if (f.Skip > 0) {
        --f.Skip;
        return false;
    }
    --f.Count;
    error = f.Error;
    return true;
}

void FailFileWritesAfter(long long bytes) {
    writeAllowance = bytes;
}

size_t FileWriteAllowance(size_t size, bool& full) {
    full = false;
    if (writeAllowance < 0) return size;
    const auto allowed =
        static_cast<size_t>(writeAllowance) < size ? static_cast<size_t>(writeAllowance) : size;
    writeAllowance -= static_cast<long long>(allowed);
    // With 10 bytes left, writes of 8 get 8, then 2, then 0; only the last sets full.
    full = allowed == 0 && size > 0;
    return allowed;
}

void HideSystemScheduler(bool hidden) {
    schedulerHidden = hidden;
}

bool SystemSchedulerHidden() {
    return schedulerHidden;
}

}  // namespace velt
