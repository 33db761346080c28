#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "ModuleSim.h"

namespace velt::sim {

class SimServer;

// A plant that moves, so that the monitor programs have something to show: the module's counters count
// with the time, the BTW words of every heard BT module follow slow ramps, waves and counters, and their
// update times jitter around the times the module started with. The state is a pure function of the
// time since the start, so tests can ask for any moment.
class LivePlant {
  public:
    // Remembers the starting counters and update times and which BT modules the module hears.
    explicit LivePlant(const ModuleState& start);

    // Sets the moving parts of state to their values seconds after the start.
    void Advance(ModuleState& state, double seconds) const;

    // The BT modules that move: those whose bit is set in either heard mask.
    [[nodiscard]] const std::vector<int>& HeardModules() const { return heard_; }

  private:
    struct BaseTimes {
        uint16_t Btw;
        uint16_t Btr;
    };
    std::array<uint8_t, kGlobalDiagBytes> startDiag_{};
    std::vector<int> heard_;
    std::vector<BaseTimes> baseTimes_;  // per entry of heard_
};

// Advances a LivePlant about every periodMs on a thread of its own, holding the server's lock while it
// changes the module, until destroyed.
class LiveTicker {
  public:
    LiveTicker(SimServer& server, ModuleSim& sim, int periodMs = 100);
    ~LiveTicker();
    LiveTicker(const LiveTicker&) = delete;
    LiveTicker& operator=(const LiveTicker&) = delete;

  private:
    void Run();

    SimServer& server_;
    ModuleSim& sim_;
    LivePlant plant_;
    int periodMs_;
    std::mutex mutex_;
    std::condition_variable stopCv_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace velt::sim
