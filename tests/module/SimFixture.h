#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ModuleSim.h"
#include "SimServer.h"
#include "module/ModuleLink.h"
#include "support/LoopbackPorts.h"

namespace velt::test {

// A simulator on a thread of the test, on a free loopback port, and a link to it. The faults and
// timeouts are set before Start().
class SimFixture : public ::testing::Test {
  protected:
    void Start(LinkTimeouts timeouts = {}) {
        sim.RecordRequests = true;
        thread = std::make_unique<sim::SimThread>(sim);
        link = std::make_unique<ModuleLink>(thread->Port(), timeouts);
    }
    // The requests the simulator has seen so far.
    std::vector<std::vector<uint8_t>> Recorded() {
        return thread->With([](const sim::ModuleSim& s) { return s.Recorded; });
    }

    sim::ModuleSim sim;
    std::unique_ptr<sim::SimThread> thread;
    std::unique_ptr<ModuleLink> link;
};

// The link's exchanges with the simulator's thread, which also serves the test's looks at the
// simulator: these suites run under ThreadSanitizer too (a suite name ending in "Threads").
using SimThreads = SimFixture;

}  // namespace velt::test
