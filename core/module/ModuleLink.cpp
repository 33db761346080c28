#include "module/ModuleLink.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "platform/Format.h"

namespace velt {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kClosedText = "VELT TCP Connection Closed Unexpectedly";
constexpr const char* kTimeoutText = "VELT Command Timeout";

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return static_cast<int>(std::min<long long>(left, 1 << 30));
}

// What WaitFor returns when the wait was cancelled, and when it failed.
constexpr int kWaitCancelled = -1;
constexpr int kWaitFailed = -2;

// Waits until the socket shows one of events, the deadline passes or cancel is raised. Returns the
// events seen, 0 on timeout, kWaitCancelled on a cancel, kWaitFailed when the wait failed (a lasting
// network error) with the system's error number in error: never taken as "ready", so no loop of a
// caller can spin on it. A wake-up that shows nothing waits on until the deadline.
int WaitFor(const Socket& socket, unsigned events, Clock::time_point deadline, const CancelSignal* cancel,
            unsigned& error) {
    for (;;) {
        if (cancel && cancel->IsRaised()) return kWaitCancelled;
        SocketWait waits[2] = {{socket.Native(), events, 0},
                               {cancel ? cancel->WaitHandle() : kNoSocket, kCanRead, 0}};
        const int rc = WaitForSockets(waits, MillisecondsLeft(deadline), &error);
        if (cancel && cancel->IsRaised()) return kWaitCancelled;
        if (rc < 0) return kWaitFailed;
        if (rc == 0) return 0;
        if (waits[0].Seen != 0) return static_cast<int>(waits[0].Seen);
        // The stop signal's own socket failed without a stop: every later wait would end at once.
        if ((waits[1].Seen & (kHangUp | kSocketError)) != 0) {
            error = kSocketConnectionAborted;
            return kWaitFailed;
        }
        if (Clock::now() >= deadline) return 0;
    }
}

std::string ConnectErrorText(unsigned wsa) {
    if (wsa == kSocketInvalidArgument) return "Unable to Connect to VELT Module (Check IP Configuration)";
    return Format("TCP Connect Error=%s (%u)\r\n", ModuleLink::SocketErrorText(wsa).c_str(), wsa);
}

std::string SendErrorText(unsigned error) {
    return Format("VELT Command Send Error '%s' (%u)", ModuleLink::SocketErrorText(error).c_str(), error);
}

std::string ReceiveErrorText(unsigned error) {
    return Format("TCP Receive Error '%s' (%u)", ModuleLink::SocketErrorText(error).c_str(), error);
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
    socket_.Close();
}

void ModuleLink::Disconnect() {
    CloseSocket();
    connectedIp_ = 0;
    identity_.fill(0);
}

void ModuleLink::Adopt(NativeSocket socket, uint32_t address) {
    Disconnect();
    socket_ = Socket(socket);
    SetNonBlocking(socket_);
    connectedIp_ = address;
}

ErrorText ModuleLink::Connect(uint32_t address, int budgetMs) {
    Disconnect();
    const auto start = Clock::now();

    // Windows Sockets refuses the any-address as a destination; Linux would quietly reach this host.
    if (address == 0) return ConnectErrorText(kSocketAddressNotAvailable);

    if (const unsigned err = OpenTcpSocket(socket_)) return ConnectErrorText(err);

    const int attemptMs = std::max(1, timeouts_.ConnectAttemptMs);
    const int attempts = std::max(1, (budgetMs + attemptMs - 1) / attemptMs);
    IoOutcome attempt = StartConnect(socket_, address, port_);
    unsigned lastError = 0;
    for (int n = 1;; ++n) {
        if (attempt.Status == IoStatus::Done) {
            connectedIp_ = address;
            return std::nullopt;
        }
        if (attempt.Status != IoStatus::WouldBlock) {
            CloseSocket();
            return ConnectErrorText(attempt.Error);
        }
        lastError = attempt.Error;
        unsigned waitError = 0;
        const int seen =
            WaitFor(socket_, kCanWrite, start + std::chrono::milliseconds(n * attemptMs), cancel_, waitError);
        if (seen == kWaitCancelled) {
            CloseSocket();
            return std::string(kCancelledText);
        }
        if (seen == kWaitFailed) {
            CloseSocket();
            return ConnectErrorText(waitError);
        }
        // An attempt that has failed is reported by the socket's error, also where the wait saw nothing.
        if (const unsigned err = PendingConnectError(socket_)) {
            attempt = {IoStatus::Failed, 0, err};
            continue;
        }
        if (n >= attempts && Clock::now() >= start + std::chrono::milliseconds(n * attemptMs)) break;
        if (seen != 0) {
            attempt = StartConnect(socket_, address, port_);
            continue;
        }
        if (n >= attempts) break;
        // A repeated attempt on a connection that is still under way.
        attempt = {IoStatus::WouldBlock, 0, kSocketAlreadyInProgress};
    }
    CloseSocket();
    return Format("TCP Connect Timeout, Error=%s (%u)\r\n", SocketErrorText(lastError).c_str(), lastError);
}

ModuleLink::PeerState ModuleLink::DiscardStrayBytes(std::chrono::steady_clock::time_point deadline,
                                                    unsigned& error) {
    if (!socket_.IsOpen()) return PeerState::Closed;
    for (;;) {
        SocketWait wait{socket_.Native(), kCanRead, 0};
        const int rc = WaitForSockets({&wait, 1}, 0, &error);
        if (rc == 0) return PeerState::Quiet;
        if (rc < 0) return PeerState::Failed;
        if ((wait.Seen & (kHangUp | kSocketError)) != 0) return PeerState::Closed;
        // Bytes nobody waits for (the rest of a response that came too late): they belong to no request.
        // A peer that streams without pause would keep this loop going; the request's budget ends it.
        if (Clock::now() >= deadline) return PeerState::Streaming;
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): the receive writes it and nothing reads it
        std::array<uint8_t, 4096> scratch;
        const IoOutcome got = ReceiveSome(socket_, scratch);
        if (got.Status == IoStatus::Done) continue;
        if (got.Status == IoStatus::WouldBlock) return PeerState::Quiet;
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
    unsigned waitError = 0;
    switch (DiscardStrayBytes(deadline, waitError)) {
        case PeerState::Quiet:
            break;
        case PeerState::Failed:
            connectedIp_ = 0;
            return ReceiveErrorText(waitError);
        case PeerState::Streaming:
            return kTimeoutText;
        case PeerState::Closed:
            Disconnect();
            return kClosedText;
    }

    const auto payloadLen = GetLe16(request, kZmrLenOffset);
    if (!payloadLen || request.size() < kZmrHeaderSize || *payloadLen > request.size() - kZmrHeaderSize)
        return Format("VELT Command Send Error '%s' (%u)", SocketErrorText(kSocketInvalidArgument).c_str(),
                      kSocketInvalidArgument);
    const size_t requestLen = *payloadLen + kZmrHeaderSize;
    seqNo_ = static_cast<uint16_t>(seqNo_ + 1);
    PutLe16(request, kZmrLenOffset, static_cast<uint16_t>(requestLen));
    PutLe16(request, kZmrReservedOffset, 0);
    PutLe16(request, kZmrMagicOffset, kZmrMagic);
    PutLe16(request, kZmrSeqOffset, seqNo_);
    PutLe16(request, kZmrStatusOffset, 0);

    for (size_t sent = 0; sent < requestLen;) {
        const IoOutcome put = SendSome(socket_, request.subspan(sent, requestLen - sent));
        if (put.Status == IoStatus::Done) {
            sent += put.Bytes;
            continue;
        }
        if (put.Status == IoStatus::WouldBlock) {
            const int seen = WaitFor(socket_, kCanWrite, deadline, cancel_, waitError);
            if (seen == kWaitCancelled) {
                Disconnect();
                return std::string(kCancelledText);
            }
            if (seen == kWaitFailed) {
                connectedIp_ = 0;
                return SendErrorText(waitError);
            }
            if (seen == 0) return kTimeoutText;
            continue;
        }
        connectedIp_ = 0;
        return SendErrorText(put.Error);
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
        const int seen = WaitFor(socket_, kCanRead, deadline, cancel_, waitError);
        if (seen == kWaitCancelled) {
            Disconnect();
            return std::string(kCancelledText);
        }
        if (seen == kWaitFailed) {
            connectedIp_ = 0;
            return ReceiveErrorText(waitError);
        }
        if (seen == 0) return kTimeoutText;
        const IoOutcome got = ReceiveSome(socket_, response.subspan(received));
        if (got.Status == IoStatus::Done) {
            received += got.Bytes;
            continue;
        }
        if (got.Status == IoStatus::Closed) {
            Disconnect();
            return kClosedText;
        }
        if (got.Status == IoStatus::WouldBlock) continue;
        connectedIp_ = 0;
        return ReceiveErrorText(got.Error);
    }
}

}  // namespace velt
