#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ModuleSim.h"
#include "support/FuzzInput.h"

namespace velt::fuzz {

// One request the fake module received and every byte it sent back for it.
struct ServedExchange {
    std::vector<uint8_t> Request;
    std::vector<uint8_t> Sent;
    uint16_t TrueStatus = 0;  // the status of the simulator's own answer
};

// A module played from fuzz input over a socket pair, in the caller's thread: the harness links with
// send and recv wrapped (-Wl,--wrap), so that each request the link sends is answered at once, before
// the link starts waiting. A silent module therefore costs nothing with a zero response budget, and
// runs repeat exactly. Every request goes through the simulator's handler (so the simulator's state
// is what the module did), then a byte of the script picks what goes back: the true answer, its
// payload from the script, another status, another Len, raw script bytes, the answer taken by the link
// in two parts, part of it and a close, nothing, or a reset (a close with the request unread). The
// module closes when the script runs out.
class FakeModule {
  public:
    FakeModule(sim::ModuleSim& sim, std::span<const uint8_t> script) : sim_(sim), script_(script) {}
    ~FakeModule();
    FakeModule(const FakeModule&) = delete;
    FakeModule& operator=(const FakeModule&) = delete;

    // Opens the pair and returns the link's end (the link takes it over), -1 on failure.
    int Start();
    // What was served, in order.
    [[nodiscard]] const std::vector<ServedExchange>& Served() const { return served_; }

    // For the wrappers: answers every whole request that has arrived from the link.
    void OnLinkSent();
    // For the wrappers: how many bytes the link's next receive may take.
    size_t TakeReceiveLimit();
    [[nodiscard]] int LinkEnd() const { return linkEnd_; }

  private:
    void Close();
    void Answer(uint8_t op, std::vector<uint8_t> request);

    sim::ModuleSim& sim_;
    FuzzInput script_;
    int fd_ = -1;
    int linkEnd_ = -1;
    size_t receiveLimit_ = 0;  // 0: no limit
    std::vector<ServedExchange> served_;
};

// The payload of the response the link took from what was sent for one request: the Len bytes that
// came first, header removed. Empty when fewer than a header was sent.
std::span<const uint8_t> TakenPayload(const ServedExchange& e);

}  // namespace velt::fuzz
