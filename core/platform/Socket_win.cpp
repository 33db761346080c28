#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "platform/FaultSeams.h"
#include "platform/Socket.h"

namespace velt {
namespace {

// Winsock is started once, on first use, and left running until the process ends.
bool WinsockStarted() {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET Handle(const Socket& socket) {
    return static_cast<SOCKET>(socket.Native());
}

NativeSocket Native(SOCKET s) {
    return static_cast<NativeSocket>(s);
}

unsigned LastError() {
    return static_cast<unsigned>(WSAGetLastError());
}

sockaddr_in Ipv4(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

void NoDelay(SOCKET s) {
    const BOOL one = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
}

void NonBlocking(SOCKET s) {
    u_long on = 1;
    // FIONBIO is an unsigned constant of a long parameter.
    ioctlsocket(s, static_cast<long>(FIONBIO), &on);
}

// A new TCP socket that no child process inherits.
SOCKET NewTcpSocket() {
    if (!WinsockStarted()) {
        WSASetLastError(WSANOTINITIALISED);
        return INVALID_SOCKET;
    }
    return WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                      WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

IoOutcome Failed(unsigned err) {
    return {IoStatus::Failed, 0, err};
}

// At most what one call of send or recv takes.
int ChunkOf(size_t size) {
    return static_cast<int>(std::min<size_t>(size, INT_MAX));
}

}  // namespace

void Socket::Close() {
    if (handle_ != kNoSocket) closesocket(static_cast<SOCKET>(handle_));
    handle_ = kNoSocket;
}

void Socket::CloseWithReset() {
    if (handle_ == kNoSocket) return;
    const linger hard{1, 0};
    setsockopt(static_cast<SOCKET>(handle_), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard),
               sizeof hard);
    Close();
}

// NOLINTNEXTLINE(readability-make-member-function-const): it changes the socket, not the handle
void Socket::Shutdown() {
    if (handle_ != kNoSocket) shutdown(static_cast<SOCKET>(handle_), SD_BOTH);
}

unsigned OpenTcpSocket(Socket& out) {
    const SOCKET s = NewTcpSocket();
    if (s == INVALID_SOCKET) return LastError();
    NonBlocking(s);
    NoDelay(s);
    out = Socket(Native(s));
    return 0;
}

void SetNonBlocking(const Socket& socket) {
    NonBlocking(Handle(socket));
}

// The first attempt on a connection under way answers "would block" (10035), a repeated one "already
// in progress" (10037); a connection that is up answers "already connected" (10056).
IoOutcome StartConnect(const Socket& socket, uint32_t address, uint16_t port) {
    const sockaddr_in peer = Ipv4(address, port);
    if (connect(Handle(socket), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return {};
    const unsigned err = LastError();
    if (err == WSAEISCONN) return {};
    if (err == WSAEWOULDBLOCK || err == WSAEINPROGRESS || err == WSAEALREADY)
        return {IoStatus::WouldBlock, 0, err};
    return Failed(err);
}

// A failed connection is kept in the socket's error. WSAPoll may not report such a failure at all (a
// known weakness of it), so the caller asks here after each wait, also after one that saw nothing.
unsigned PendingConnectError(const Socket& socket) {
    int soError = 0;
    int len = sizeof soError;
    if (getsockopt(Handle(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &len) != 0)
        return LastError();
    return static_cast<unsigned>(soError);
}

unsigned BindTcp(Socket& out, uint32_t address, uint16_t port, int backlog) {
    Socket s(Native(NewTcpSocket()));
    if (!s.IsOpen()) return LastError();
    // No other socket may take the port meanwhile, not even one that asks to share it.
    const BOOL one = TRUE;
    setsockopt(Handle(s), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&one), sizeof one);
    const sockaddr_in local = Ipv4(address, port);
    if (bind(Handle(s), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return LastError();
    if (backlog >= 0 && listen(Handle(s), backlog) != 0) return LastError();
    // Accepting is done after a wait: a connection that went away meanwhile must not block the accept.
    NonBlocking(Handle(s));
    out = std::move(s);
    return 0;
}

uint16_t LocalPort(const Socket& socket) {
    sockaddr_in local{};
    int len = sizeof local;
    if (getsockname(Handle(socket), reinterpret_cast<sockaddr*>(&local), &len) != 0) return 0;
    return ntohs(local.sin_port);
}

IoOutcome AcceptConnection(const Socket& listener, Socket& out) {
    const SOCKET s = accept(Handle(listener), nullptr, nullptr);
    if (s == INVALID_SOCKET) {
        const unsigned err = LastError();
        // A connection that was reset while it waited is no failure of the listener.
        if (err == WSAEWOULDBLOCK || err == WSAECONNRESET)
            return {IoStatus::WouldBlock, 0, kSocketWouldBlock};
        return Failed(err);
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): Winsock defines a SOCKET as a handle held as an integer
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    NonBlocking(s);
    NoDelay(s);
    out = Socket(Native(s));
    return {};
}

IoOutcome SendSome(const Socket& socket, std::span<const uint8_t> bytes) {
    if (bytes.empty()) return {};
    const int n = send(Handle(socket), reinterpret_cast<const char*>(bytes.data()), ChunkOf(bytes.size()), 0);
    if (n > 0) return {IoStatus::Done, static_cast<size_t>(n), 0};
    if (n == 0) return Failed(WSAECONNRESET);
    const unsigned err = LastError();
    if (err == WSAEWOULDBLOCK) return {IoStatus::WouldBlock, 0, kSocketWouldBlock};
    return Failed(err);
}

IoOutcome ReceiveSome(const Socket& socket, std::span<uint8_t> bytes) {
    if (bytes.empty()) return {};
    const int n = recv(Handle(socket), reinterpret_cast<char*>(bytes.data()), ChunkOf(bytes.size()), 0);
    if (n > 0) return {IoStatus::Done, static_cast<size_t>(n), 0};
    if (n == 0) return {IoStatus::Closed, 0, 0};
    const unsigned err = LastError();
    if (err == WSAEWOULDBLOCK) return {IoStatus::WouldBlock, 0, kSocketWouldBlock};
    return Failed(err);
}

int WaitForSockets(std::span<SocketWait> sockets, int timeoutMs, unsigned* error) {
    for (auto& s : sockets) s.Seen = 0;
    if (unsigned seam = 0; SocketWaitFails(seam)) {
        if (error != nullptr) *error = seam;
        return -1;
    }
    // WSAPoll refuses an empty set, so only the sockets that are there are passed.
    std::vector<WSAPOLLFD> fds;
    std::vector<size_t> index;
    for (size_t i = 0; i < sockets.size(); ++i) {
        sockets[i].Seen = 0;
        if (sockets[i].Handle == kNoSocket) continue;
        SHORT events = 0;
        if ((sockets[i].Want & kCanRead) != 0) events |= POLLRDNORM;
        if ((sockets[i].Want & kCanWrite) != 0) events |= POLLWRNORM;
        fds.push_back({static_cast<SOCKET>(sockets[i].Handle), events, 0});
        index.push_back(i);
    }
    if (fds.empty()) {
        if (timeoutMs > 0) Sleep(static_cast<DWORD>(timeoutMs));
        return 0;
    }
    const int rc = WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), timeoutMs < 0 ? -1 : timeoutMs);
    if (rc < 0 && error != nullptr) *error = static_cast<unsigned>(WSAGetLastError());
    if (rc <= 0) return rc < 0 ? -1 : 0;
    for (size_t k = 0; k < fds.size(); ++k) {
        const SHORT r = fds[k].revents;
        unsigned seen = 0;
        if ((r & POLLRDNORM) != 0) seen |= kCanRead;
        if ((r & POLLWRNORM) != 0) seen |= kCanWrite;
        if ((r & POLLHUP) != 0) seen |= kHangUp;
        if ((r & (POLLERR | POLLNVAL)) != 0) seen |= kSocketError;
        sockets[index[k]].Seen = seen;
    }
    return rc;
}

}  // namespace velt
