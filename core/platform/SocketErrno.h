#pragma once

namespace velt {

// POSIX systems only: the Windows Sockets number that means what the errno value means; a condition
// without a counterpart keeps its own number, which then shows as an unknown socket error.
unsigned SocketErrorFromErrno(int err);

}  // namespace velt
