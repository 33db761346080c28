#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace velt::test {

// A loopback socket bound to a free port that is not listening: connecting to it is refused.
// The port stays reserved for as long as the socket lives.
class ClosedPort {
  public:
    ClosedPort() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    virtual ~ClosedPort() { close(fd_); }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    [[nodiscard]] uint16_t Port() const { return port_; }

  protected:
    int fd_;
    uint16_t port_;
};

// A listener whose accept queue is full and never drained: further connection attempts get no answer.
class FullBacklog : public ClosedPort {
  public:
    FullBacklog() {
        listen(fd_, 0);
        // The queue of a listener with backlog 0 takes one connection; this one fills it.
        filler_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port_);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    ~FullBacklog() override { close(filler_); }

  private:
    int filler_;
};

}  // namespace velt::test
