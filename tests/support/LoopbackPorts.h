#pragma once

#include <cstdint>

#include "platform/Socket.h"

namespace velt::test {

inline constexpr uint32_t kLoopback = 0x7F000001;  // 127.0.0.1

// A loopback socket bound to a free port that is not listening: connecting to it is refused.
// The port stays reserved for as long as the socket lives.
class ClosedPort {
  public:
    ClosedPort() {
        BindTcp(socket_, kLoopback, 0, -1);
        port_ = LocalPort(socket_);
    }
    virtual ~ClosedPort() = default;
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    [[nodiscard]] uint16_t Port() const { return port_; }

  protected:
    Socket socket_;
    uint16_t port_;
};

// A listener whose accept queue is full and never drained: further connection attempts get no answer.
class FullBacklog : public ClosedPort {
  public:
    FullBacklog() {
        // Listening with backlog 0 on the bound socket: the queue takes one connection; this one fills it.
        Socket listener;
        BindTcp(listener, kLoopback, 0, 0);
        port_ = LocalPort(listener);
        socket_ = std::move(listener);
        if (OpenTcpSocket(filler_) == 0) StartConnect(filler_, kLoopback, port_);
        // The filler's connection completes in the kernel's queue; wait for it so the queue is full
        // before a test connects.
        SocketWait wait{filler_.Native(), kCanWrite, 0};
        WaitForSockets({&wait, 1}, 1000);
    }

  private:
    Socket filler_;
};

}  // namespace velt::test
