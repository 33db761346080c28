/*
 * Serves simulated modules over TCP. Run waits on all listeners and the stop signal at once, and
 * AcceptAll gives each new connection a thread in ServeClient, which reads a request, has the
 * module's simulator handle it under that module's lock, and sends the answer with the transport
 * faults applied. Connection threads add to the shared counters under countMutex_ and mark
 * themselves ended, and Run's thread joins them. Modules must all be added before Run starts. The
 * stop signal is part of every blocking socket wait, so raising it ends the connections as well as
 * Run.
 */
#include "SimServer.h"

#include <array>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "RandomFaults.h"
#include "module/Ipv4Address.h"
#include "module/ModuleLink.h"
#include "platform/Format.h"
#include "platform/LittleEndian.h"

namespace velt::sim {

SimServer::SimServer(ModuleSim& sim) : single_(&sim) {}

SimServer::SimServer() = default;

// Run must have returned before this when it was started on another thread, since both work on
// connections_ without a lock.
SimServer::~SimServer() {
    // A server that was never run, or whose Run was left early, still ends its connections.
    Stop();
    for (auto& c : connections_)
        if (c.Thread.joinable()) c.Thread.join();
}

ErrorText SimServer::Bind(Module& module, uint32_t address, uint16_t port, const std::string& shownAddress) {
    if (stop_.WaitHandle() == kNoSocket) return std::string("cannot create the stop signal");
    // Every connection is taken at once by Run, so a short queue is enough even for many clients.
    if (const unsigned err = BindTcp(module.Listener, address, port, 16))
        return Format("cannot listen on %s:%u: %s", shownAddress.c_str(), unsigned{port},
                      ModuleLink::SocketErrorText(err).c_str());
    // Run takes every waiting connection until none is left: accept must not wait for the next.
    SetNonBlocking(module.Listener);
    // Read back from the socket, because a requested port 0 is replaced by the one the system
    // chose.
    module.Port = LocalPort(module.Listener);
    return std::nullopt;
}

ErrorText SimServer::Listen(const std::string& address, uint16_t port) {
    const auto ip = ParseIpv4(address);
    if (!ip) return Format("invalid address '%s'", address.c_str());
    // single_ is null in a server built for many modules, so Listen is refused there, and so is a
    // second call on a server for one module.
    if (single_ == nullptr || !modules_.empty()) return std::string("the server already listens");
    auto module = std::make_unique<Module>();
    module->Sim = single_;
    if (auto error = Bind(*module, *ip, port, address)) return error;
    modules_.push_back(std::move(module));
    return std::nullopt;
}

// Only a pointer to sim is kept, so the simulator must outlive the connections. A module that
// fails to bind is not added, and the indexes of the others stay as they are.
ErrorText SimServer::AddModule(ModuleSim& sim, uint32_t address, uint16_t port, const std::string& name) {
    auto module = std::make_unique<Module>();
    module->Sim = &sim;
    module->LogPrefix = name + ": ";
    if (auto error = Bind(*module, address, port, FormatIpv4(address))) return error;
    modules_.push_back(std::move(module));
    return std::nullopt;
}

// Takes no lock, which is what lets a signal handler call it. Nothing here lowers the signal
// again, so a Stop before Run makes Run return at its first wait.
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
        // The stop signal is looked at before the socket, so a connection with data still waiting
        // ends on Stop too.
        if (rc < 0 || waits[1].Seen != 0 || Stopping()) return false;
        if (rc > 0) return true;
    }
}

void SimServer::Log(const Module& module, const std::string& line) {
    std::ostream* log = log_.load();
    if (log == nullptr) return;
    // Connection threads share one stream; the lock keeps their lines whole.
    std::lock_guard lock(logMutex_);
    *log << module.LogPrefix << line << '\n';
    log->flush();
}

// The count runs over the server's whole life, so n is a total and not a number of closings from
// now on.
void SimServer::WaitForClosedConnections(int n) {
    std::unique_lock lock(countMutex_);
    closedCv_.wait(lock, [&] { return closedConnections_ >= n; });
}

int SimServer::AcceptedConnections() {
    std::lock_guard lock(countMutex_);
    return acceptedConnections_;
}

void SimServer::Run() {
    if (modules_.empty()) return;
    // One place for each listener and the last for the stop signal. The size is fixed here, so a
    // module added while Run is going would have no place.
    std::vector<SocketWait> waits(modules_.size() + 1);
    for (;;) {
        for (size_t i = 0; i < modules_.size(); ++i) waits[i] = {modules_[i]->Listener.Native(), kCanRead, 0};
        waits.back() = {stop_.WaitHandle(), kCanRead, 0};
        const int rc = WaitForSockets(waits, -1);
        if (rc < 0 || waits.back().Seen != 0 || Stopping()) break;
        for (size_t i = 0; i < modules_.size(); ++i)
            // cppcheck-suppress shadowVariable ; a call with a dereferenced argument, read as a declaration
            if (waits[i].Seen != 0) AcceptAll(*modules_[i]);
        // Threads that have ended are collected only when a listener wakes the loop, so a few may
        // stay in the list until the next client comes.
        JoinEnded();
    }
    // Every connection sees the stop signal and ends.
    for (auto& c : connections_) c.Thread.join();
    connections_.clear();
}

void SimServer::AcceptAll(Module& module) {
    for (;;) {
        Socket client;
        // The listener does not block, so an empty queue gives a status other than Done and ends
        // the loop.
        if (AcceptConnection(module.Listener, client).Status != IoStatus::Done) return;
        std::optional<SimFaults> faults;
        {
            std::lock_guard lock(countMutex_);
            if (randomFaultSeed_) {
                // The number is taken before it is raised: the first connection draws with 0, the
                // second with 1. The same seed and order of connections therefore give the same
                // faults.
                const ConnectionFault fault =
                    RandomFault(*randomFaultSeed_, static_cast<unsigned>(acceptedConnections_));
                faults = FaultsFor(fault);
                Log(module, Format("connection %d: fault %s on %s", acceptedConnections_,
                                   FaultKindName(fault.Kind), CommandName(fault.Cmd).c_str()));
            }
            ++acceptedConnections_;
        }
        // The thread keeps a reference to its entry. A list leaves entries where they are when
        // others are added or removed; a vector could move them.
        Connection& c = connections_.emplace_back();
        auto serve = [this, &module, &c, faults](Socket socket) {
            ServeClient(module, socket, faults);
            socket.Close();
            {
                std::lock_guard lock(countMutex_);
                ++closedConnections_;
            }
            closedCv_.notify_all();
            // This must stay the last step: once Ended is set, JoinEnded may join the thread and
            // erase c.
            c.Ended.store(true);
        };
        try {
            c.Thread = std::thread(serve, std::move(client));
        } catch (const std::system_error&) {
            // No thread to be had: this connection is closed unserved.
            connections_.pop_back();
            // Counted as closed all the same, so that WaitForClosedConnections does not wait for
            // it forever.
            std::lock_guard lock(countMutex_);
            ++closedConnections_;
            closedCv_.notify_all();
        }
    }
}

void SimServer::JoinEnded() {
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (!it->Ended.load()) {
            ++it;
            continue;
        }
        it->Thread.join();
        it = connections_.erase(it);
    }
}

bool SimServer::ReadRequest(const Module& module, const Socket& client, std::vector<uint8_t>& buffer,
                            size_t& requestLen) {
    for (;;) {
        // The buffer is looked at before the socket: a client may send several requests at once,
        // and the rest of an earlier read may already hold the next one whole.
        if (const auto len = GetLe16(buffer, kZmrLenOffset)) {
            // A Len below the header size could not hold a request, and Len 0 would take nothing
            // from the buffer. The upper bound limits how much is gathered for one request.
            if (*len < kZmrHeaderSize || *len > kMaxRequestLen) {
                Log(module, Format("malformed request: Len %u, connection closed", unsigned{*len}));
                return false;
            }
            if (buffer.size() >= *len) {
                requestLen = *len;
                return true;
            }
        }
        if (!WaitOrStop(client, kCanRead)) return false;
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): only the bytes received are read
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
    // Sends first and waits only when the socket would block. A partial send drops the bytes that
    // went out: after 100 of 300 the loop goes on with the last 200. Empty bytes succeed at once.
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
    // A result of 0 means the time ran out with no stop signal, which is the only good end; a
    // failed wait counts as a stop.
    return WaitForSockets({&wait, 1}, delayMs) == 0 && !Stopping();
}

void SimServer::ServeClient(Module& module, Socket& client,
                            const std::optional<SimFaults>& connectionFaults) {
    std::vector<uint8_t> buffer;
    unsigned answered = 0;
    for (;;) {
        size_t len = 0;
        if (!ReadRequest(module, client, buffer, len)) return;
        const std::vector<uint8_t> request(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(len));
        // Only this request is taken out; bytes after it stay for the next round.
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(len));
        Log(module, DescribeRequest(request));
        const uint16_t cmd = GetLe16(request, kZmrCmdOffset).value_or(0);

        SimFaults faults;
        std::vector<uint8_t> response;
        {
            // The faults are copied under the lock, so a change from another thread cannot split
            // one request. The lock is released before any delay or sending, so a slow client does
            // not hold up the module's other connections.
            std::lock_guard lock(module.Mutex);
            faults = connectionFaults ? *connectionFaults : module.Sim->Faults;
            if (!faults.NoAnswerFor.contains(cmd)) response = module.Sim->Handle(request, faults);
        }
        // The simulator has not seen this request, so its state is unchanged, and CloseAfter does
        // not count it. The connection stays open for the next one.
        if (faults.NoAnswerFor.contains(cmd)) continue;

        // The request has been handled by now: the client loses the answer, but what the command
        // changed in the module stays.
        if (faults.ResetOn.contains(cmd)) {
            client.CloseWithReset();
            return;
        }
        // A slow module: the answer is ready, but goes out late.
        if (faults.AnswerDelayMs > 0 && !Pause(faults.AnswerDelayMs)) return;
        const std::span<const uint8_t> all(response);
        // Rounded down: an answer of 25 bytes is cut into 12 and 13.
        const size_t half = response.size() / 2;
        if (faults.CloseOn.contains(cmd)) {
            SendAll(client, all.first(half));
            return;
        }
        if (faults.SplitFor.contains(cmd)) {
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
    // Listening comes before the thread starts, so Port() is valid when the constructor returns,
    // and clients that connect before Run gets going wait in the listener's queue.
    if (auto msg = server_.Listen("127.0.0.1", 0)) throw std::runtime_error(*msg);
    thread_ = std::thread([this] { server_.Run(); });
}

SimThread::~SimThread() {
    // Stop comes first, as Run would otherwise not return and the join would wait forever.
    server_.Stop();
    thread_.join();
}

}  // namespace velt::sim
