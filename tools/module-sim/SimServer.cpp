#include "SimServer.h"

#include <array>
#include <ostream>
#include <stdexcept>

#include "RandomFaults.h"
#include "module/Ipv4Address.h"
#include "module/ModuleLink.h"
#include "platform/Format.h"
#include "platform/LittleEndian.h"

namespace velt::sim {

SimServer::SimServer(ModuleSim& sim) : sim_(sim) {}

SimServer::~SimServer() = default;

ErrorText SimServer::Listen(const std::string& address, uint16_t port) {
    if (stop_.WaitHandle() == kNoSocket) return std::string("cannot create the stop signal");
    const auto ip = ParseIpv4(address);
    if (!ip) return Format("invalid address '%s'", address.c_str());
    if (const unsigned err = BindTcp(listener_, *ip, port, 8))
        return Format("cannot listen on %s:%u: %s", address.c_str(), unsigned{port},
                      ModuleLink::SocketErrorText(err).c_str());
    port_ = LocalPort(listener_);
    return std::nullopt;
}

void SimServer::Stop() {
    stop_.Raise();
}

bool SimServer::Stopping() const {
    return stop_.IsRaised();
}

bool SimServer::WaitOrStop(const Socket& socket, unsigned events) {
    for (;;) {
        SocketWait waits[2] = {{socket.Native(), events, 0}, {stop_.WaitHandle(), kCanRead, 0}};
        const int rc = WaitForSockets(waits, -1);
        if (rc < 0 || waits[1].Seen != 0 || Stopping()) return false;
        if (rc > 0) return true;
    }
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
    if (!listener_.IsOpen()) return;
    for (;;) {
        if (!WaitOrStop(listener_, kCanRead)) return;
        Socket client;
        if (AcceptConnection(listener_, client).Status != IoStatus::Done) continue;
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
        ServeClient(client);
        client.Close();
        {
            std::lock_guard lock(mutex_);
            ++closedConnections_;
        }
        closedCv_.notify_all();
        if (Stopping()) return;
    }
}

bool SimServer::ReadRequest(const Socket& client, std::vector<uint8_t>& buffer, size_t& requestLen) {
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
        if (!WaitOrStop(client, kCanRead)) return false;
        std::array<uint8_t, 8192> chunk;
        const IoOutcome got = ReceiveSome(client, chunk);
        if (got.Status == IoStatus::Done) {
            buffer.insert(buffer.end(), chunk.begin(),
                          chunk.begin() + static_cast<std::ptrdiff_t>(got.Bytes));
        } else if (got.Status != IoStatus::WouldBlock) {
            return false;
        }
    }
}

bool SimServer::SendAll(const Socket& client, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const IoOutcome put = SendSome(client, bytes);
        if (put.Status == IoStatus::Done) {
            bytes = bytes.subspan(put.Bytes);
        } else if (put.Status != IoStatus::WouldBlock || !WaitOrStop(client, kCanWrite)) {
            return false;
        }
    }
    return true;
}

bool SimServer::Pause(int delayMs) {
    SocketWait wait{stop_.WaitHandle(), kCanRead, 0};
    return WaitForSockets({&wait, 1}, delayMs) == 0 && !Stopping();
}

void SimServer::ServeClient(Socket& client) {
    std::vector<uint8_t> buffer;
    unsigned answered = 0;
    for (;;) {
        size_t len = 0;
        if (!ReadRequest(client, buffer, len)) return;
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
            client.CloseWithReset();
            return;
        }
        const std::span<const uint8_t> all(response);
        const size_t half = response.size() / 2;
        if (faults.CloseOn.count(cmd) != 0) {
            SendAll(client, all.first(half));
            return;
        }
        if (faults.SplitFor.count(cmd) != 0) {
            if (!SendAll(client, all.first(half)) || !Pause(faults.SplitDelayMs)) return;
            if (!SendAll(client, all.subspan(half))) return;
        } else if (!SendAll(client, all)) {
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
