#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "module/ZmrAppCmd.h"
#include "platform/CancelSignal.h"
#include "platform/ErrorText.h"
#include "platform/Socket.h"

namespace velt {

inline constexpr size_t kIdentitySize = 48;
using IdentityBlock = std::array<uint8_t, kIdentitySize>;

// How long the link waits. The module's own budgets are the defaults; tests that provoke a timeout
// pass short ones.
struct LinkTimeouts {
    int ConnectBudgetMs = 5000;  // the budget Identify gives Connect
    int ConnectAttemptMs = 500;  // one connection attempt; the budget allows budget / attempt of them
    int ResponseMs = 3000;       // per command
};

// The one TCP connection to the module: a request goes out, the single response is awaited before the
// next request. Non-blocking socket; every wait is a WaitForSockets against a deadline, so a response that is
// there in 1 ms completes in 1 ms. Failures come back as the message to show; the link never throws.
class ModuleLink {
  public:
    explicit ModuleLink(uint16_t port = kDefaultModulePort, LinkTimeouts timeouts = {});
    ~ModuleLink();
    ModuleLink(const ModuleLink&) = delete;
    ModuleLink& operator=(const ModuleLink&) = delete;

    // Connects to the module at address (first octet most significant), trying for budgetMs in
    // attempts of ConnectAttemptMs. Closes any earlier connection and clears Identity first.
    ErrorText Connect(uint32_t address, int budgetMs);
    // Closes the connection and clears Identity.
    void Disconnect();
    // Takes socket, already connected to a module (one end of a socket pair in the protocol fuzzers),
    // as the connection to address, in place of Connect. The link owns and closes it.
    void Adopt(NativeSocket socket, uint32_t address);

    // Sends request (the header followed by the payload; the caller sets the header's Len to the
    // payload length and its Cmd) after completing its header, and receives the whole response into
    // response, whose size is the capacity. Bytes the module did not send stay 0.
    ErrorText Exchange(std::span<uint8_t> request, std::span<uint8_t> response, int timeoutMs);

    // Lets another thread end the link's waits: once cancel is raised, a connect, send or receive that
    // waits ends at once with kCancelledText and the connection is closed. nullptr: no cancelling.
    void SetCancel(const CancelSignal* cancel) { cancel_ = cancel; }
    static constexpr const char* kCancelledText = "Cancelled";

    static std::string StatusText(uint16_t status);
    // The text of a Windows Sockets error number.
    static std::string SocketErrorText(unsigned error);
    // Sum of the little-endian 32-bit words of bytes, wrapping at 2^32 (the image check).
    static uint32_t WordSum(std::span<const uint8_t> bytes);

    [[nodiscard]] uint32_t ConnectedIp() const { return connectedIp_; }
    [[nodiscard]] const IdentityBlock& Identity() const { return identity_; }
    [[nodiscard]] IdentityBlock& Identity() { return identity_; }
    [[nodiscard]] uint16_t SeqNo() const { return seqNo_; }
    void SetSeqNo(uint16_t seqNo) { seqNo_ = seqNo; }
    [[nodiscard]] uint16_t Port() const { return port_; }
    [[nodiscard]] const LinkTimeouts& Timeouts() const { return timeouts_; }

  private:
    void CloseSocket();
    enum class PeerState { Quiet, Streaming, Closed, Failed };
    // Looks at the connection before a request goes out: discards bytes left over from an earlier
    // response until none are left (Quiet), the module has closed the connection (Closed), the
    // request's deadline has passed with bytes still coming (Streaming), or the look itself failed
    // (Failed, with the system's error number in error).
    PeerState DiscardStrayBytes(std::chrono::steady_clock::time_point deadline, unsigned& error);

    IdentityBlock identity_{};
    uint32_t connectedIp_ = 0;
    Socket socket_;
    uint16_t seqNo_ = 0;
    uint16_t port_;
    LinkTimeouts timeouts_;
    const CancelSignal* cancel_ = nullptr;
};

}  // namespace velt
