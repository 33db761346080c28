#pragma once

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

}  // namespace velt
