#pragma once

#include <cstddef>

namespace velt {

// Seams for tests: they make the next calls of the platform layer fail as the system would on a
// broken network, so that the paths that handle such failures run on every system. Each seam holds
// for the calling thread only (a simulator thread beside the test is left alone). The program never
// arms them.

// After skip more waits for sockets, the next count of them fail with error (a socket error number,
// Windows Sockets' numbering).
void FailSocketWaits(int skip, int count, unsigned error);

// For the platform layer: true, with the error, when this wait is one to fail.
bool SocketWaitFails(unsigned& error);

// From now on the file writes of this thread (a save through a temporary file, a log line) take bytes
// more bytes in all and then fail as on a full disk: a save that fails part-way, on every system.
// A negative count disarms the seam.
void FailFileWritesAfter(long long bytes);

// For the platform layer: how many of size bytes the next write may take; full is set when the seam
// has none left, and the write must fail as on a full disk.
size_t FileWriteAllowance(size_t size, bool& full);

// From now on (until called with false) this thread finds no scheduler of the system: a registration
// is answered as on a computer without one (nothing registered, what to do instead said), a read or a
// removal finds nothing. What the program keeps of a schedule is then tested alike on every system,
// without the system's own scheduler being touched.
void HideSystemScheduler(bool hidden);

// For the platform layer: whether the seam above is armed.
bool SystemSchedulerHidden();

}  // namespace velt
