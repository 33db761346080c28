#include "SimLive.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "SimServer.h"
#include "model/RioModel.h"
#include "platform/LittleEndian.h"

namespace velt::sim {
namespace {

constexpr size_t kCounterFirst = 2;  // byte 0 is the detected baud, byte 1 is left as it is
constexpr size_t kCounterEnd = kGlobalDiagHeardMasks;
constexpr uint16_t kDefaultUpdateMs = 20;

// Counts per second of the module's counters, word by word: traffic counters run fast, retry and error
// counters creep, some stay still.
constexpr double kCounterRates[] = {50.0, 48.0, 12.0, 0.5, 0.0,  3.0, 0.1, 0.0,  25.0, 1.0,
                                    0.0,  7.0,  0.2,  0.0, 40.0, 0.0, 2.0, 0.05, 0.0,  9.0,
                                    0.0,  0.0,  33.0, 0.3, 0.0,  5.0, 0.0, 18.0, 0.02};

// A small hash that gives every (module, tick) its own jitter without keeping a generator's state.
uint32_t Mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

uint16_t Wrap16(double value) {
    const double m = std::fmod(std::floor(value), 65536.0);
    return static_cast<uint16_t>(static_cast<uint32_t>(m < 0 ? m + 65536.0 : m));
}

// Word w of a module: a ramp, a wave, a counter or a walking bit, each with its own speed and phase.
uint16_t BtwWord(int btModIdx, size_t w, double t) {
    const double phase = static_cast<double>(btModIdx % 17) * 0.37 + static_cast<double>(w) * 0.21;
    const double slow = 1.0 + static_cast<double>(w % 7);
    switch (w % 4) {
        case 0:  // a ramp 0-4095, once every 10-70 s
            return Wrap16(std::fmod(t * 4096.0 / (10.0 * slow) + phase * 1000.0, 4096.0));
        case 1:  // a wave around 2000
            return Wrap16(2000.0 + 1500.0 * std::sin(2.0 * std::numbers::pi * t / (5.0 * slow) + phase));
        case 2:  // a counter of a few counts per second
            return Wrap16(t * slow + static_cast<double>(w) * 100.0);
        default:  // one bit walking across the word, one step a second
            return static_cast<uint16_t>(1u << ((static_cast<unsigned>(t) + w) % 16));
    }
}

// An update time near base: a slow swing and a little noise that changes ten times a second.
uint16_t Jitter(uint16_t base, int btModIdx, uint32_t salt, double t) {
    const double swing = 0.1 * base * std::sin(t * 0.7 + static_cast<double>(btModIdx) + salt);
    const auto tick = static_cast<uint32_t>(t * 10.0);
    const int noise = static_cast<int>(Mix(static_cast<uint32_t>(btModIdx) * 2 + salt, tick) % 5) - 2;
    const double value = std::round(base + swing) + noise;
    return static_cast<uint16_t>(value < 1.0 ? 1.0 : value);
}

}  // namespace

LivePlant::LivePlant(const ModuleState& start) : startDiag_(start.GlobalDiag) {
    for (int idx = 0; idx < kBtModCount; ++idx) {
        const size_t maskOffset = kGlobalDiagHeardMasks + 4 * static_cast<size_t>(BtRack(idx));
        const auto bit = static_cast<uint16_t>(1u << (idx % 16));
        const uint16_t heard = static_cast<uint16_t>(GetLe16(start.GlobalDiag, maskOffset).value_or(0) |
                                                     GetLe16(start.GlobalDiag, maskOffset + 2).value_or(0));
        if ((heard & bit) == 0) continue;
        const auto& rec = start.BtDiagTbl[static_cast<size_t>(idx)];
        const uint16_t btw = GetLe16(rec, kBtDiagBtwTime).value_or(0);
        const uint16_t btr = GetLe16(rec, kBtDiagBtrTime).value_or(0);
        heard_.push_back(idx);
        baseTimes_.push_back({btw != 0 ? btw : kDefaultUpdateMs, btr != 0 ? btr : kDefaultUpdateMs});
    }
}

void LivePlant::Advance(ModuleState& state, double seconds) const {
    size_t k = 0;
    for (size_t offset = kCounterFirst; offset + 1 < kCounterEnd; offset += 2, ++k) {
        const double rate = kCounterRates[k % std::size(kCounterRates)];
        const uint16_t start = GetLe16(startDiag_, offset).value_or(0);
        PutLe16(state.GlobalDiag, offset, Wrap16(start + std::floor(seconds * rate)));
    }
    for (size_t i = 0; i < heard_.size(); ++i) {
        const int idx = heard_[i];
        auto& rec = state.BtDiagTbl[static_cast<size_t>(idx)];
        PutLe16(rec, kBtDiagBtwTime, Jitter(baseTimes_[i].Btw, idx, 0, seconds));
        PutLe16(rec, kBtDiagBtrTime, Jitter(baseTimes_[i].Btr, idx, 1, seconds));
        const size_t first = static_cast<size_t>(idx) * kBtwWordsPerModule;
        for (size_t w = 0; w < kBtwWordsPerModule && first + w < state.BtwData.size(); ++w)
            state.BtwData[first + w] = BtwWord(idx, w, seconds);
    }
}

LiveTicker::LiveTicker(SimServer& server, ModuleSim& sim, int periodMs)
    : server_(server), sim_(sim), plant_(sim.State), periodMs_(periodMs) {
    thread_ = std::thread([this] { Run(); });
}

LiveTicker::~LiveTicker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopCv_.notify_all();
    thread_.join();
}

void LiveTicker::Run() {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stop_) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        {
            std::lock_guard simLock(server_.SimMutex());
            plant_.Advance(sim_.State, elapsed.count());
        }
        stopCv_.wait_for(lock, std::chrono::milliseconds(periodMs_), [this] { return stop_; });
    }
}

}  // namespace velt::sim
