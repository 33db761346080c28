#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>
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

// The thin TCP loop in front of one or more ModuleSims, each on its own address and port. Every
// connection is served on a thread of its own, one request after another, so several connections are
// served at once, to one module and across modules; the transport faults are applied here. Every wait
// also watches a stop signal, so Stop() ends Run() at once from any thread (or a signal handler).
class SimServer {
  public:
    // A server for one module: Listen, then Run.
    explicit SimServer(ModuleSim& sim);
    // A server for many modules: AddModule for each, then Run.
    SimServer();
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Binds and listens for the module given at construction; port 0 takes a free port (see Port()).
    ErrorText Listen(const std::string& address, uint16_t port);
    // Listens for another module at address (first octet most significant) and port (0: a free one);
    // its log lines start with its name.
    ErrorText AddModule(ModuleSim& sim, uint32_t address, uint16_t port, const std::string& name);
    // The port of the first module, and of module i in the order added.
    [[nodiscard]] uint16_t Port() const { return Port(0); }
    [[nodiscard]] uint16_t Port(size_t i) const { return i < modules_.size() ? modules_[i]->Port : 0; }
    // Every request is logged here, one line each, when set.
    void SetLog(std::ostream* log) { log_.store(log); }
    // From now on each connection gets its own fault, drawn by RandomFault from seed and the number of
    // connections accepted before it, in place of the faults set on the simulator.
    void SetRandomFaults(uint64_t seed) { randomFaultSeed_ = seed; }

    // Serves clients until Stop(); returns once every connection has ended.
    void Run();
    // Async-signal-safe.
    void Stop();

    // Held while the handler of the first module (or of module i) runs; hold it to look at or change
    // that simulator from another thread.
    std::mutex& SimMutex(size_t i = 0) { return modules_[i]->Mutex; }
    // Waits until the server has closed at least n client connections in all.
    void WaitForClosedConnections(int n);
    // Client connections accepted so far.
    int AcceptedConnections();

  private:
    struct Module {
        ModuleSim* Sim = nullptr;
        Socket Listener;
        uint16_t Port = 0;
        std::string LogPrefix;  // "NAME: " in a plant, empty for the one module
        std::mutex Mutex;
    };
    struct Connection {
        std::thread Thread;
        std::atomic<bool> Ended{false};
    };

    ErrorText Bind(Module& module, uint32_t address, uint16_t port, const std::string& shownAddress);
    // Takes every waiting connection of the module and starts serving each on its own thread.
    void AcceptAll(Module& module);
    // Joins the threads of the connections that have ended.
    void JoinEnded();
    void ServeClient(Module& module, Socket& client, const std::optional<SimFaults>& connectionFaults);
    // Reads until buffer holds a whole request; false when the client left or Stop() was called.
    bool ReadRequest(const Module& module, const Socket& client, std::vector<uint8_t>& buffer,
                     size_t& requestLen);
    bool SendAll(const Socket& client, std::span<const uint8_t> bytes);
    // Waits until the socket shows one of events; false on Stop() or a failed wait.
    bool WaitOrStop(const Socket& socket, unsigned events);
    // Waits delayMs unless Stop() comes first; false on Stop().
    bool Pause(int delayMs);
    void Log(const Module& module, const std::string& line);
    [[nodiscard]] bool Stopping() const;

    ModuleSim* single_ = nullptr;
    std::vector<std::unique_ptr<Module>> modules_;
    CancelSignal stop_;
    std::atomic<std::ostream*> log_{nullptr};
    std::mutex logMutex_;
    std::mutex countMutex_;
    std::condition_variable closedCv_;
    int closedConnections_ = 0;
    int acceptedConnections_ = 0;
    std::optional<uint64_t> randomFaultSeed_;
    std::list<Connection> connections_;  // only Run's thread adds and removes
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
