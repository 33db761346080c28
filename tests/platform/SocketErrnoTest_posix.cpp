/*
 * Checks a table of errno values against the numbers SocketErrorFromErrno must give, printing the
 * errno of a pair that differs.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/SocketErrno.h"

namespace velt {
namespace {

TEST(SocketErrno, PosixErrorsMapToWindowsSocketsNumbersByMeaning) {
    // Two errors may share a number, as ECONNRESET and EPIPE share 10054, so the mapping cannot be
    // reversed. EIO stands for an error without a counterpart, which keeps its own value.
    const std::vector<std::pair<int, unsigned>> cases = {
        {ECONNREFUSED, 10061},
        {ETIMEDOUT, 10060},
        {ECONNRESET, 10054},
        {EPIPE, 10054},
        {EAGAIN, 10035},
        {EWOULDBLOCK, 10035},
        {EINPROGRESS, 10036},
        {EALREADY, 10037},
        {EINVAL, 10022},
        {EISCONN, 10056},
        {ENOTCONN, 10057},
        {EHOSTUNREACH, 10065},
        {ENETUNREACH, 10051},
        {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049},
        {EMFILE, 10024},
        {ECONNABORTED, 10053},
        {EACCES, 10013},
        {EIO, static_cast<unsigned>(EIO)},
    };
    for (const auto& [err, wsa] : cases) EXPECT_EQ(wsa, SocketErrorFromErrno(err)) << err;
}

}  // namespace
}  // namespace velt
