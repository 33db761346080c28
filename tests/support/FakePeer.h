#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include "platform/Socket.h"
#include "support/LoopbackPorts.h"

namespace velt::test {

// A module stand-in for answers the simulator cannot give: it listens on a free loopback port, takes
// one connection and hands the connected socket to serve on a thread of its own. The destructor shuts
// both sockets down, which ends a serve that waits to send or receive, and joins the thread.
class FakePeer : public ClosedPort {
  public:
    explicit FakePeer(std::function<void(const Socket& connection)> serve) {
        Socket listener;
        BindTcp(listener, kLoopback, 0, 1);
        port_ = LocalPort(listener);
        socket_ = std::move(listener);
        thread_ = std::thread([this, serve = std::move(serve)] {
            SocketWait wait{socket_.Native(), kCanRead, 0};
            if (WaitForSockets({&wait, 1}, -1) <= 0 || stopping_) return;
            {
                std::lock_guard lock(mutex_);
                if (AcceptConnection(socket_, conn_).Status != IoStatus::Done) return;
            }
            if (!stopping_) serve(conn_);
        });
    }
    // The listening socket itself is closed by ClosedPort.
    ~FakePeer() override {
        stopping_ = true;
        socket_.Shutdown();
        {
            std::lock_guard lock(mutex_);
            conn_.Shutdown();
        }
        thread_.join();
    }

    // Sends all of bytes, waiting while the connection is full; false once the connection is gone.
    static bool Send(const Socket& connection, std::span<const uint8_t> bytes) {
        while (!bytes.empty()) {
            const IoOutcome put = SendSome(connection, bytes);
            if (put.Status == IoStatus::Done) {
                bytes = bytes.subspan(put.Bytes);
                continue;
            }
            SocketWait wait{connection.Native(), kCanWrite, 0};
            if (put.Status != IoStatus::WouldBlock || WaitForSockets({&wait, 1}, -1) < 0 ||
                (wait.Seen & (kHangUp | kSocketError)) != 0)
                return false;
        }
        return true;
    }

  private:
    std::mutex mutex_;
    Socket conn_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace velt::test
