#include "SimServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include "RandomFaults.h"
#include "platform/Format.h"
#include "platform/LittleEndian.h"

namespace velt::sim {

SimServer::SimServer(ModuleSim& sim) : sim_(sim) {
    if (pipe2(stopPipe_, O_CLOEXEC | O_NONBLOCK) != 0) stopPipe_[0] = stopPipe_[1] = -1;
}

SimServer::~SimServer() {
    if (listenFd_ >= 0) close(listenFd_);
    for (int fd : stopPipe_)
        if (fd >= 0) close(fd);
}

ErrorText SimServer::Listen(const std::string& address, uint16_t port) {
    if (stopPipe_[0] < 0) return Format("cannot create the stop pipe: %s", std::strerror(errno));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1)
        return Format("invalid address '%s'", address.c_str());
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return Format("socket: %s", std::strerror(errno));
    const int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(listenFd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        listen(listenFd_, 8) != 0)
        return Format("cannot listen on %s:%u: %s", address.c_str(), unsigned{port}, std::strerror(errno));
    socklen_t len = sizeof local;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&local), &len);
    port_ = ntohs(local.sin_port);
    return std::nullopt;
}

void SimServer::Stop() {
    if (stopPipe_[1] >= 0) {
        const char byte = 's';
        [[maybe_unused]] const ssize_t n = write(stopPipe_[1], &byte, 1);
    }
}

bool SimServer::Stopping() const {
    pollfd p{stopPipe_[0], POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

void SimServer::Log(const std::string& line) {
    if (log_ == nullptr) return;
    *log_ << line << '\n';
    log_->flush();
}

void SimServer::WaitForClosedConnections(int n) {
    std::unique_lock lock(mutex_);
    closedCv_.wait(lock, [&] { return closedConnections_ >= n; });
}

int SimServer::AcceptedConnections() {
    std::lock_guard lock(mutex_);
    return acceptedConnections_;
}

void SimServer::Run() {
    if (listenFd_ < 0) return;
    for (;;) {
        std::array<pollfd, 2> fds{{{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        {
            std::lock_guard lock(mutex_);
            if (randomFaultSeed_) {
                const ConnectionFault fault =
                    RandomFault(*randomFaultSeed_, static_cast<unsigned>(acceptedConnections_));
                sim_.Faults = FaultsFor(fault);
                Log(Format("connection %d: fault %s on %s", acceptedConnections_, FaultKindName(fault.Kind),
                           CommandName(fault.Cmd).c_str()));
            }
            ++acceptedConnections_;
        }
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ServeClient(fd);
        close(fd);
        {
            std::lock_guard lock(mutex_);
            ++closedConnections_;
        }
        closedCv_.notify_all();
        if (Stopping()) return;
    }
}

bool SimServer::ReadRequest(int fd, std::vector<uint8_t>& buffer, size_t& requestLen) {
    for (;;) {
        if (const auto len = GetLe16(buffer, kZmrLenOffset)) {
            if (*len < kZmrHeaderSize || *len > kMaxRequestLen) {
                Log(Format("malformed request: Len %u, connection closed", unsigned{*len}));
                return false;
            }
            if (buffer.size() >= *len) {
                requestLen = *len;
                return true;
            }
        }
        std::array<pollfd, 2> fds{{{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (fds[1].revents != 0) return false;
        std::array<uint8_t, 8192> chunk;
        const ssize_t n = recv(fd, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (n > 0) {
            buffer.insert(buffer.end(), chunk.begin(), chunk.begin() + n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return false;
        }
    }
}

bool SimServer::SendAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

bool SimServer::Pause(int delayMs) {
    pollfd p{stopPipe_[0], POLLIN, 0};
    return poll(&p, 1, delayMs) == 0;
}

void SimServer::ServeClient(int fd) {
    std::vector<uint8_t> buffer;
    unsigned answered = 0;
    for (;;) {
        size_t len = 0;
        if (!ReadRequest(fd, buffer, len)) return;
        const std::vector<uint8_t> request(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(len));
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(len));
        Log(DescribeRequest(request));
        const uint16_t cmd = GetLe16(request, kZmrCmdOffset).value_or(0);

        SimFaults faults;
        std::vector<uint8_t> response;
        {
            std::lock_guard lock(mutex_);
            faults = sim_.Faults;
            if (faults.NoAnswerFor.count(cmd) == 0) response = sim_.Handle(request);
        }
        if (faults.NoAnswerFor.count(cmd) != 0) continue;

        if (faults.ResetOn.count(cmd) != 0) {
            // Closing with a zero linger time sends a reset instead of the orderly close.
            const linger hard{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            return;
        }
        const std::span<const uint8_t> all(response);
        const size_t half = response.size() / 2;
        if (faults.CloseOn.count(cmd) != 0) {
            SendAll(fd, all.first(half));
            return;
        }
        if (faults.SplitFor.count(cmd) != 0) {
            if (!SendAll(fd, all.first(half)) || !Pause(faults.SplitDelayMs)) return;
            if (!SendAll(fd, all.subspan(half))) return;
        } else if (!SendAll(fd, all)) {
            return;
        }
        ++answered;
        if (faults.CloseAfter != 0 && answered >= faults.CloseAfter) return;
    }
}

SimThread::SimThread(ModuleSim& sim) : sim_(sim), server_(sim) {
    if (auto msg = server_.Listen("127.0.0.1", 0)) throw std::runtime_error(*msg);
    thread_ = std::thread([this] { server_.Run(); });
}

SimThread::~SimThread() {
    server_.Stop();
    thread_.join();
}

}  // namespace velt::sim
