#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "support/LoopbackPorts.h"

namespace velt::test {

// A module stand-in for answers the simulator cannot give: it listens on a free loopback port, takes
// one connection and hands the connected socket to serve on a thread of its own. The destructor shuts
// both sockets down, which ends a serve that is blocked in send or recv, and joins the thread.
class FakePeer : public ClosedPort {
  public:
    explicit FakePeer(std::function<void(int fd)> serve) {
        listen(fd_, 1);
        thread_ = std::thread([this, serve = std::move(serve)] {
            const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            conn_ = fd;
            if (!stopping_) serve(fd);
        });
    }
    // The listening socket itself is closed by ClosedPort.
    ~FakePeer() override {
        stopping_ = true;
        shutdown(fd_, SHUT_RDWR);
        if (const int fd = conn_; fd >= 0) shutdown(fd, SHUT_RDWR);
        thread_.join();
        if (conn_ >= 0) close(conn_);
    }

  private:
    std::atomic<int> conn_{-1};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace velt::test
