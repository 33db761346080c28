#include "module/ModuleLink.h"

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
#include <random>

#include "platform/Format.h"

namespace velt {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kClosedText = "VELT TCP Connection Closed Unexpectedly";
constexpr const char* kTimeoutText = "VELT Command Timeout";
constexpr unsigned kWsaInvalidArgument = 10022;
constexpr unsigned kWsaAddressNotAvailable = 10049;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return static_cast<int>(std::min<long long>(left, 1 << 30));
}

// What WaitFor returns when the wait was cancelled.
constexpr short kWaitCancelled = -1;

// Waits until the socket shows one of events, the deadline passes or cancel is raised. Returns the
// events seen, 0 on timeout, kWaitCancelled on a cancel.
short WaitFor(int fd, short events, Clock::time_point deadline, const CancelSignal* cancel) {
    for (;;) {
        if (cancel && cancel->IsRaised()) return kWaitCancelled;
        pollfd p[2] = {{fd, events, 0}, {cancel ? cancel->Fd() : -1, POLLIN, 0}};
        const int rc = poll(p, 2, MillisecondsLeft(deadline));
        if (cancel && cancel->IsRaised()) return kWaitCancelled;
        if (rc > 0) return p[0].revents;
        if (rc == 0) return 0;
        if (errno != EINTR) return POLLERR;
    }
}

bool ConnectUnderWay(int err) {
    return err == EINPROGRESS || err == EALREADY || err == EAGAIN || err == EWOULDBLOCK || err == EINTR;
}

std::string ConnectErrorText(unsigned wsa) {
    if (wsa == kWsaInvalidArgument) return "Unable to Connect to VELT Module (Check IP Configuration)";
    return Format("TCP Connect Error=%s (%u)\r\n", ModuleLink::SocketErrorText(wsa).c_str(), wsa);
}

uint16_t RandomSeqNo() {
    std::mt19937 gen(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    return static_cast<uint16_t>(gen() & 0xFFFF);
}

}  // namespace

ModuleLink::ModuleLink(uint16_t port, LinkTimeouts timeouts)
    : seqNo_(RandomSeqNo()), port_(port), timeouts_(timeouts) {}

ModuleLink::~ModuleLink() {
    CloseSocket();
}

void ModuleLink::CloseSocket() {
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
}

void ModuleLink::Disconnect() {
    CloseSocket();
    connectedIp_ = 0;
    identity_.fill(0);
}

void ModuleLink::Adopt(int socket, uint32_t address) {
    Disconnect();
    const int flags = fcntl(socket, F_GETFL);
    if (flags >= 0) fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    socket_ = socket;
    connectedIp_ = address;
}

ErrorText ModuleLink::Connect(uint32_t address, int budgetMs) {
    Disconnect();
    const auto start = Clock::now();

    // Windows Sockets refuses the any-address as a destination; Linux would quietly reach this host.
    if (address == 0) return ConnectErrorText(kWsaAddressNotAvailable);

    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return ConnectErrorText(SocketErrorFromErrno(errno));
    const int one = 1;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port_);
    peer.sin_addr.s_addr = htonl(address);

    const int attemptMs = std::max(1, timeouts_.ConnectAttemptMs);
    const int attempts = std::max(1, (budgetMs + attemptMs - 1) / attemptMs);
    int err = 0;
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) err = errno;
    unsigned lastError = 0;
    for (int attempt = 1;; ++attempt) {
        if (err == 0 || err == EISCONN) {
            connectedIp_ = address;
            return std::nullopt;
        }
        if (!ConnectUnderWay(err)) {
            CloseSocket();
            return ConnectErrorText(SocketErrorFromErrno(err));
        }
        lastError = SocketErrorFromErrno(err);
        const short seen =
            WaitFor(socket_, POLLOUT, start + std::chrono::milliseconds(attempt * attemptMs), cancel_);
        if (seen == kWaitCancelled) {
            CloseSocket();
            return std::string(kCancelledText);
        }
        if (seen != 0) {
            int soError = 0;
            socklen_t len = sizeof soError;
            if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, &soError, &len) != 0) soError = errno;
            err = soError;
            continue;
        }
        if (attempt >= attempts) break;
        // A repeated attempt on a connection that is still under way.
        err = EALREADY;
    }
    CloseSocket();
    return Format("TCP Connect Timeout, Error=%s (%u)\r\n", SocketErrorText(lastError).c_str(), lastError);
}

ModuleLink::PeerState ModuleLink::DiscardStrayBytes(std::chrono::steady_clock::time_point deadline) {
    if (socket_ < 0) return PeerState::Closed;
    for (;;) {
        pollfd p{socket_, POLLIN | POLLRDHUP, 0};
        const int rc = poll(&p, 1, 0);
        if (rc == 0) return PeerState::Quiet;
        if (rc < 0) {
            if (errno == EINTR) continue;
            return PeerState::Closed;
        }
        if ((p.revents & (POLLERR | POLLHUP | POLLRDHUP | POLLNVAL)) != 0) return PeerState::Closed;
        // Bytes nobody waits for (the rest of a response that came too late): they belong to no request.
        // A peer that streams without pause would keep this loop going; the request's budget ends it.
        if (Clock::now() >= deadline) return PeerState::Streaming;
        std::array<uint8_t, 4096> scratch;
        const ssize_t n = recv(socket_, scratch.data(), scratch.size(), MSG_DONTWAIT);
        if (n > 0) continue;
        if (n == 0) return PeerState::Closed;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return PeerState::Quiet;
        return PeerState::Closed;
    }
}

ErrorText ModuleLink::Exchange(std::span<uint8_t> request, std::span<uint8_t> response, int timeoutMs) {
    // A cancel raised before the request goes out: the request is never sent.
    if (cancel_ && cancel_->IsRaised()) {
        Disconnect();
        return std::string(kCancelledText);
    }
    if (connectedIp_ == 0) return kClosedText;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    switch (DiscardStrayBytes(deadline)) {
        case PeerState::Quiet:
            break;
        case PeerState::Streaming:
            return kTimeoutText;
        case PeerState::Closed:
            Disconnect();
            return kClosedText;
    }

    const auto payloadLen = GetLe16(request, kZmrLenOffset);
    if (!payloadLen || request.size() < kZmrHeaderSize || *payloadLen > request.size() - kZmrHeaderSize)
        return Format("VELT Command Send Error '%s' (%u)", SocketErrorText(kWsaInvalidArgument).c_str(),
                      kWsaInvalidArgument);
    const size_t requestLen = *payloadLen + kZmrHeaderSize;
    seqNo_ = static_cast<uint16_t>(seqNo_ + 1);
    PutLe16(request, kZmrLenOffset, static_cast<uint16_t>(requestLen));
    PutLe16(request, kZmrReservedOffset, 0);
    PutLe16(request, kZmrMagicOffset, kZmrMagic);
    PutLe16(request, kZmrSeqOffset, seqNo_);
    PutLe16(request, kZmrStatusOffset, 0);

    for (size_t sent = 0; sent < requestLen;) {
        const ssize_t n = send(socket_, request.data() + sent, requestLen - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        const int err = n < 0 ? errno : EPIPE;
        if (err == EINTR) continue;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            const short seen = WaitFor(socket_, POLLOUT, deadline, cancel_);
            if (seen == kWaitCancelled) {
                Disconnect();
                return std::string(kCancelledText);
            }
            if (seen == 0) return kTimeoutText;
            continue;
        }
        connectedIp_ = 0;
        const unsigned wsa = SocketErrorFromErrno(err);
        return Format("VELT Command Send Error '%s' (%u)", SocketErrorText(wsa).c_str(), wsa);
    }

    std::fill(response.begin(), response.end(), uint8_t{0});
    size_t received = 0;
    for (;;) {
        if (const auto len = GetLe16(response.first(received), kZmrLenOffset)) {
            if (*len < kZmrHeaderSize) return Format("VELT Response Length Invalid (%u)", unsigned{*len});
            if (received == *len) {
                const uint16_t status = GetLe16(response, kZmrStatusOffset).value_or(0);
                if (status != 0) return StatusText(status);
                return std::nullopt;
            }
            // Longer than the buffer, or more bytes than it announced: it can never complete.
            if (*len > response.size() || received > *len) return kTimeoutText;
        }
        if (received == response.size()) return kTimeoutText;
        const short seen = WaitFor(socket_, POLLIN, deadline, cancel_);
        if (seen == kWaitCancelled) {
            Disconnect();
            return std::string(kCancelledText);
        }
        if (seen == 0) return kTimeoutText;
        const ssize_t n = recv(socket_, response.data() + received, response.size() - received, MSG_DONTWAIT);
        if (n > 0) {
            received += static_cast<size_t>(n);
            continue;
        }
        if (n == 0) {
            Disconnect();
            return kClosedText;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
        connectedIp_ = 0;
        const unsigned wsa = SocketErrorFromErrno(errno);
        return Format("TCP Receive Error '%s' (%u)", SocketErrorText(wsa).c_str(), wsa);
    }
}

}  // namespace velt
