#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace velt::test {

// A module stand-in for answers the simulator cannot give: it listens on a free loopback port, takes
// one connection and hands the connected socket to serve on a thread of its own. The destructor shuts
// both sockets down, which ends a serve that is blocked in send or recv, and joins the thread.
class FakePeer {
  public:
    explicit FakePeer(std::function<void(int fd)> serve) {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(listen_, 1);
        thread_ = std::thread([this, serve = std::move(serve)] {
            const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            conn_ = fd;
            if (!stopping_) serve(fd);
        });
    }
    ~FakePeer() {
        stopping_ = true;
        shutdown(listen_, SHUT_RDWR);
        if (const int fd = conn_; fd >= 0) shutdown(fd, SHUT_RDWR);
        thread_.join();
        if (conn_ >= 0) close(conn_);
        close(listen_);
    }
    FakePeer(const FakePeer&) = delete;
    FakePeer& operator=(const FakePeer&) = delete;

    [[nodiscard]] uint16_t Port() const { return port_; }

  private:
    int listen_ = -1;
    uint16_t port_ = 0;
    std::atomic<int> conn_{-1};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace velt::test
