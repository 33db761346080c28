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

}  // namespace velt
