#pragma once

#include <condition_variable>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "ModuleSim.h"
#include "platform/CancelSignal.h"
#include "platform/ErrorText.h"
#include "platform/Socket.h"

namespace velt::sim {

// The thin TCP loop in front of a ModuleSim: serves one client at a time, one request after another,
// and applies the transport faults. Every wait also watches a stop signal, so Stop() ends Run() at
// once from any thread (or a signal handler).
class SimServer {
  public:
    explicit SimServer(ModuleSim& sim);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Binds and listens; port 0 takes a free port (see Port()).
    ErrorText Listen(const std::string& address, uint16_t port);
    [[nodiscard]] uint16_t Port() const { return port_; }
    // Every request is logged here, one line each, when set.
    void SetLog(std::ostream* log) { log_ = log; }
    // From now on each connection gets its own fault, drawn by RandomFault from seed and the number of
    // connections accepted before it; the faults set on the simulator are replaced.
    void SetRandomFaults(uint64_t seed) { randomFaultSeed_ = seed; }

    // Serves clients until Stop().
    void Run();
    // Async-signal-safe.
    void Stop();

    // Held while the handler runs; hold it to look at or change the simulator from another thread.
    std::mutex& SimMutex() { return mutex_; }
    // Waits until the server has closed at least n client connections in all.
    void WaitForClosedConnections(int n);
    // Client connections accepted so far.
    int AcceptedConnections();

  private:
    void ServeClient(Socket& client);
    // Reads until buffer holds a whole request; false when the client left or Stop() was called.
    bool ReadRequest(const Socket& client, std::vector<uint8_t>& buffer, size_t& requestLen);
    bool SendAll(const Socket& client, std::span<const uint8_t> bytes);
    // Waits until the socket shows one of events; false on Stop() or a failed wait.
    bool WaitOrStop(const Socket& socket, unsigned events);
    // Waits delayMs unless Stop() comes first; false on Stop().
    bool Pause(int delayMs);
    void Log(const std::string& line);
    [[nodiscard]] bool Stopping() const;

    ModuleSim& sim_;
    Socket listener_;
    CancelSignal stop_;
    uint16_t port_ = 0;
    std::ostream* log_ = nullptr;
    std::mutex mutex_;
    std::condition_variable closedCv_;
    int closedConnections_ = 0;
    int acceptedConnections_ = 0;
    std::optional<uint64_t> randomFaultSeed_;
};

// A simulator served on a thread of this process, on a free loopback port, for tests and benchmarks.
class SimThread {
  public:
    explicit SimThread(ModuleSim& sim);
    ~SimThread();
    SimThread(const SimThread&) = delete;
    SimThread& operator=(const SimThread&) = delete;

    [[nodiscard]] uint16_t Port() const { return server_.Port(); }
    SimServer& Server() { return server_; }
    // Runs f on the simulator while the server cannot touch it.
    template <class F>
    auto With(F&& f) {
        std::lock_guard lock(server_.SimMutex());
        return f(sim_);
    }

  private:
    ModuleSim& sim_;
    SimServer server_;
    std::thread thread_;
};

}  // namespace velt::sim
