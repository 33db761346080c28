/*
 * Implements the socket layer on POSIX calls, with errno values passed through one table so that
 * callers see Windows Sockets numbers. A client goes from OpenTcpSocket to StartConnect, waits in
 * WaitForSockets for kCanWrite and then asks PendingConnectError; a server goes from BindTcp
 * through the same wait to AcceptConnection. Calls that cannot go on now answer WouldBlock, and
 * the caller waits and repeats them. The only state kept between calls is the descriptor a Socket
 * owns.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>
#include <vector>

#include "platform/FaultSeams.h"
#include "platform/Socket.h"
#include "platform/SocketErrno.h"

namespace velt {
namespace {

// POSIX conditions and the Windows Sockets numbers of the same meaning.
constexpr std::pair<int, unsigned> kErrnoToSocketError[] = {
    {EINTR, 10004},
    {EBADF, 10009},
    {EACCES, 10013},
    {EFAULT, 10014},
    {EINVAL, 10022},
    {EMFILE, 10024},
    {ENFILE, 10024},
    {EAGAIN, 10035},
    {EINPROGRESS, 10036},
    {EALREADY, 10037},
    {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039},
    {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},
    {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},
    {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},
    {EADDRINUSE, 10048},
    {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},
    {ENETUNREACH, 10051},
    {ENETRESET, 10052},
    {ECONNABORTED, 10053},
    {ECONNRESET, 10054},
    // A send on a connection the module has dropped: the peer reset it, our side never shut down.
    {EPIPE, 10054},
    {ENOBUFS, 10055},
    {ENOMEM, 10055},
    {EISCONN, 10056},
    {ENOTCONN, 10057},
    {ESHUTDOWN, 10058},
    {ETOOMANYREFS, 10059},
    {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061},
    {ELOOP, 10062},
    {ENAMETOOLONG, 10063},
    {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},
};

int Fd(const Socket& socket) {
    return static_cast<int>(socket.Native());
}

// Takes both values in host byte order and stores them in network order, as the socket calls
// expect.
sockaddr_in Ipv4(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

void NoDelay(int fd) {
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

IoOutcome Failed(int err) {
    return {IoStatus::Failed, 0, SocketErrorFromErrno(err)};
}

// EINTR counts too: the interrupted call moved nothing, so the caller's usual retry covers it.
bool WouldBlock(int err) {
    return err == EAGAIN || err == EWOULDBLOCK || err == EINTR;
}

}  // namespace

unsigned SocketErrorFromErrno(int err) {
    // The two may differ between systems and the table lists only EAGAIN.
    if (err == EWOULDBLOCK) err = EAGAIN;
    for (const auto& [posix, wsa] : kErrnoToSocketError)
        if (posix == err) return wsa;
    return static_cast<unsigned>(err);
}

void Socket::Close() {
    if (handle_ != kNoSocket) close(static_cast<int>(handle_));
    // Makes a second Close, such as the destructor's, do nothing; otherwise it could close a
    // descriptor number that has been reused meanwhile.
    handle_ = kNoSocket;
}

void Socket::CloseWithReset() {
    if (handle_ == kNoSocket) return;
    // Linger on, with zero seconds: close then drops unsent data and sends a reset, so this must
    // be set before Close.
    const linger hard{1, 0};
    setsockopt(static_cast<int>(handle_), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    Close();
}

// NOLINTNEXTLINE(readability-make-member-function-const): it changes the socket, not the handle
void Socket::Shutdown() {
    // The descriptor stays open and owned, so its number cannot be reused while another thread is
    // still in a call on it.
    if (handle_ != kNoSocket) shutdown(static_cast<int>(handle_), SHUT_RDWR);
}

unsigned OpenTcpSocket(Socket& out) {
    // Setting the flags at creation leaves no moment in which a child started by another thread
    // could inherit the descriptor.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return SocketErrorFromErrno(errno);
    NoDelay(fd);
    out = Socket(fd);
    return 0;
}

void SetNonBlocking(const Socket& socket) {
    const int flags = fcntl(Fd(socket), F_GETFL);
    if (flags >= 0) fcntl(Fd(socket), F_SETFL, flags | O_NONBLOCK);
}

IoOutcome StartConnect(const Socket& socket, uint32_t address, uint16_t port) {
    const sockaddr_in peer = Ipv4(address, port);
    if (connect(Fd(socket), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return {};
    const int err = errno;
    // A repeated call finds the connection already up, which is success here.
    if (err == EISCONN) return {};
    // An interrupted connect goes on in the background, so EINTR also means under way.
    if (err == EINPROGRESS || WouldBlock(err)) return {IoStatus::WouldBlock, 0, kSocketInProgress};
    if (err == EALREADY) return {IoStatus::WouldBlock, 0, kSocketAlreadyInProgress};
    return Failed(err);
}

unsigned PendingConnectError(const Socket& socket) {
    int soError = 0;
    socklen_t len = sizeof soError;
    // Reading SO_ERROR clears it, so a failure is told once and the caller must keep the answer.
    if (getsockopt(Fd(socket), SOL_SOCKET, SO_ERROR, &soError, &len) != 0) soError = errno;
    return soError == 0 ? 0 : SocketErrorFromErrno(soError);
}

unsigned BindTcp(Socket& out, uint32_t address, uint16_t port, int backlog) {
    // Owned from the start, so each early return closes it; out changes only after every step has
    // succeeded.
    Socket s(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.IsOpen()) return SocketErrorFromErrno(errno);
    // Lets a restarted server take its port while old connections linger in TIME_WAIT; POSIX still
    // refuses a port another socket listens on.
    const int one = 1;
    setsockopt(Fd(s), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const sockaddr_in local = Ipv4(address, port);
    if (bind(Fd(s), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return SocketErrorFromErrno(errno);
    // A backlog of -1 leaves the socket bound only; 0 still listens.
    if (backlog >= 0 && listen(Fd(s), backlog) != 0) return SocketErrorFromErrno(errno);
    out = std::move(s);
    return 0;
}

uint16_t LocalPort(const Socket& socket) {
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (getsockname(Fd(socket), reinterpret_cast<sockaddr*>(&local), &len) != 0) return 0;
    // After a bind to port 0 this is the port the system chose.
    return ntohs(local.sin_port);
}

IoOutcome AcceptConnection(const Socket& listener, Socket& out) {
    // Linux does not pass the listener's non-blocking mode on to the accepted socket, so it is
    // asked for here.
    const int fd = accept4(Fd(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // A connection that was reset while it waited is no failure of the listener.
        if (WouldBlock(err) || err == ECONNABORTED) return {IoStatus::WouldBlock, 0, kSocketWouldBlock};
        return Failed(err);
    }
    NoDelay(fd);
    out = Socket(fd);
    return {};
}

IoOutcome SendSome(const Socket& socket, std::span<const uint8_t> bytes) {
    // MSG_DONTWAIT keeps even a blocking socket from waiting. Fewer bytes than given may be taken:
    // if 4000 of 10000 go, Bytes is 4000 and the caller sends the rest.
    const ssize_t n = send(Fd(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) return {IoStatus::Done, static_cast<size_t>(n), 0};
    if (n == 0) return bytes.empty() ? IoOutcome{} : Failed(EPIPE);
    const int err = errno;
    if (WouldBlock(err)) return {IoStatus::WouldBlock, 0, kSocketWouldBlock};
    return Failed(err);
}

IoOutcome ReceiveSome(const Socket& socket, std::span<uint8_t> bytes) {
    const ssize_t n = recv(Fd(socket), bytes.data(), bytes.size(), MSG_DONTWAIT);
    if (n > 0) return {IoStatus::Done, static_cast<size_t>(n), 0};
    // Zero means the peer's orderly close only when there was room to receive something.
    if (n == 0) return bytes.empty() ? IoOutcome{} : IoOutcome{IoStatus::Closed, 0, 0};
    const int err = errno;
    if (WouldBlock(err)) return {IoStatus::WouldBlock, 0, kSocketWouldBlock};
    return Failed(err);
}

int WaitForSockets(std::span<SocketWait> sockets, int timeoutMs, unsigned* error) {
    using Clock = std::chrono::steady_clock;
    // Cleared before any return, so a failed wait leaves no old events behind.
    for (auto& s : sockets) s.Seen = 0;
    if (unsigned seam = 0; SocketWaitFails(seam)) {
        if (error != nullptr) *error = seam;
        return -1;
    }
    std::vector<pollfd> fds(sockets.size());
    for (size_t i = 0; i < sockets.size(); ++i) {
        short events = 0;
        // POLLRDHUP must be asked for, so a peer's half-close is reported only to entries that
        // want to read; POLLHUP, POLLERR and POLLNVAL come unasked.
        if ((sockets[i].Want & kCanRead) != 0) events |= POLLIN | POLLRDHUP;
        if ((sockets[i].Want & kCanWrite) != 0) events |= POLLOUT;
        // poll() skips negative descriptors.
        fds[i] = {sockets[i].Handle == kNoSocket ? -1 : static_cast<int>(sockets[i].Handle), events, 0};
        sockets[i].Seen = 0;
    }
    // Fixed once before the loop, so repeated interruptions cannot stretch the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        int wait = timeoutMs;
        if (timeoutMs > 0) {
            // Rounded up so that the wait does not end early: of 500 ms, interrupted after 200.3,
            // 299.7 are left and 300 are waited. Past the deadline the clamp gives 0, a last look.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = static_cast<int>(std::clamp<long long>(left, 0, timeoutMs));
        }
        const int rc = poll(fds.data(), fds.size(), wait);
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0 && error != nullptr) *error = SocketErrorFromErrno(errno);
        if (rc <= 0) return rc < 0 ? -1 : 0;
        for (size_t i = 0; i < sockets.size(); ++i) {
            const short r = fds[i].revents;
            unsigned seen = 0;
            if ((r & POLLIN) != 0) seen |= kCanRead;
            if ((r & POLLOUT) != 0) seen |= kCanWrite;
            // A peer's close can show as kCanRead and kHangUp together (1 | 4 = 5), with bytes
            // still unread.
            if ((r & (POLLHUP | POLLRDHUP)) != 0) seen |= kHangUp;
            if ((r & (POLLERR | POLLNVAL)) != 0) seen |= kSocketError;
            sockets[i].Seen = seen;
        }
        // Counts sockets, not events: one that is both readable and writable adds 1.
        return rc;
    }
}

}  // namespace velt
