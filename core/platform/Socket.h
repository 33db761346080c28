#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velt {

// The system's socket handle (a descriptor on POSIX, a SOCKET on Windows) in one type. The sockets
// layer of the system is started on first use.
using NativeSocket = std::intptr_t;
inline constexpr NativeSocket kNoSocket = -1;

// Socket errors are Windows Sockets numbers on every system: the system's own on Windows, the POSIX
// conditions mapped by meaning elsewhere, so the texts and outcomes are the same everywhere.
inline constexpr unsigned kSocketInvalidArgument = 10022;
inline constexpr unsigned kSocketWouldBlock = 10035;
inline constexpr unsigned kSocketInProgress = 10036;
inline constexpr unsigned kSocketAlreadyInProgress = 10037;
inline constexpr unsigned kSocketAddressNotAvailable = 10049;
inline constexpr unsigned kSocketConnectionAborted = 10053;
inline constexpr unsigned kSocketConnectionReset = 10054;

// An owned socket: closed when it goes, or handed on with Release().
class Socket {
  public:
    Socket() = default;
    explicit Socket(NativeSocket handle) : handle_(handle) {}
    ~Socket() { Close(); }
    Socket(Socket&& other) noexcept : handle_(other.Release()) {}
    Socket& operator=(Socket&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.Release();
        }
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    [[nodiscard]] bool IsOpen() const { return handle_ != kNoSocket; }
    [[nodiscard]] NativeSocket Native() const { return handle_; }
    NativeSocket Release() {
        const NativeSocket h = handle_;
        handle_ = kNoSocket;
        return h;
    }
    // An orderly close.
    void Close();
    // Closes with a reset instead of the orderly close (a zero linger time).
    void CloseWithReset();
    // Ends sending and receiving in both directions; a thread blocked on the socket wakes up.
    void Shutdown();

  private:
    NativeSocket handle_ = kNoSocket;
};

// How a non-blocking send, receive or connect came out.
enum class IoStatus {
    Done,        // Bytes moved (connect: connected)
    WouldBlock,  // nothing could be done now (connect: under way); wait and try again
    Closed,      // receive: the peer closed the connection in order
    Failed,      // Error holds the socket error number
};

struct IoOutcome {
    IoStatus Status = IoStatus::Done;
    size_t Bytes = 0;
    unsigned Error = 0;
};

// A new non-blocking IPv4 TCP socket, not inherited by child processes, with small writes sent at
// once (no Nagle delay). Returns 0 or the socket error number.
unsigned OpenTcpSocket(Socket& out);
// Makes an adopted socket non-blocking.
void SetNonBlocking(const Socket& socket);

// Starts (or continues) a connection to the IPv4 address (first octet in the most significant byte).
// WouldBlock while it is under way; Error then tells which attempt it was (kSocketInProgress first,
// kSocketAlreadyInProgress after).
IoOutcome StartConnect(const Socket& socket, uint32_t address, uint16_t port);
// The outcome of a connection under way once its socket has shown an event: 0 when connected or still
// under way, else the socket error number.
unsigned PendingConnectError(const Socket& socket);

// Binds a new TCP socket to the IPv4 address and port (0: a free one) and, when backlog is not
// negative, listens on it. The port is exclusively this process's while the socket lives.
unsigned BindTcp(Socket& out, uint32_t address, uint16_t port, int backlog);
// The port the socket is bound to; 0 when it is not bound.
uint16_t LocalPort(const Socket& socket);
// Takes one waiting connection from a listening socket: Done with out set (non-blocking, no Nagle
// delay), WouldBlock when none is waiting, else Failed.
IoOutcome AcceptConnection(const Socket& listener, Socket& out);

// Sends what the socket takes now, never raising a signal when the peer has gone.
IoOutcome SendSome(const Socket& socket, std::span<const uint8_t> bytes);
// Receives what has arrived, at most bytes.size(), without waiting.
IoOutcome ReceiveSome(const Socket& socket, std::span<uint8_t> bytes);

// Events of a wait on several sockets.
enum SocketEvents : unsigned {
    kCanRead = 1,   // bytes to read, a connection to accept, or the peer's close
    kCanWrite = 2,  // room to send, or a connection attempt finished
    kHangUp = 4,    // the connection is gone (reported without being asked for)
    kSocketError = 8,
};

struct SocketWait {
    NativeSocket Handle = kNoSocket;
    unsigned Want = 0;  // kCanRead and/or kCanWrite; kNoSocket entries are ignored
    unsigned Seen = 0;  // filled by WaitForSockets
};

// Waits until one of the sockets shows an event it wants (or a hang-up or an error), or timeoutMs
// passes (-1: no limit; 0: only looks). Returns the number of sockets with events, 0 on timeout, -1
// when the wait itself failed, with the system's error number in error (when given). An interrupted
// wait goes on with the time that is left.
int WaitForSockets(std::span<SocketWait> sockets, int timeoutMs, unsigned* error = nullptr);

}  // namespace velt
