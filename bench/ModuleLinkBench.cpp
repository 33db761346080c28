/*
 * Measures what an exchange with a module costs, using a simulated module served from a thread of
 * the same process. Each benchmark starts its own simulator and server, aims a link at the port
 * the server reports, and times the loop over the state. Identification and the start of edits
 * come before the loop in the round trip, so they are not timed there. A command that fails
 * returns a text, which ends the benchmark as skipped.
 */
#include <benchmark/benchmark.h>

#include "ModuleSim.h"
#include "SimServer.h"
#include "model/RioModel.h"
#include "module/ModuleCommands.h"

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// WriteRioCfg then ReadRioCfg of a full image (16 exchanges) against the simulator on a thread of this
// process, over loopback.
void BM_ImageRoundTrip(benchmark::State& state) {
    velt::sim::ModuleSim sim;
    velt::sim::SimThread server(sim);
    velt::ModuleLink link(server.Port());
    velt::RioModel model;
    model.Cfg.RackTbl[0] = 0xC3;
    if (auto msg = velt::Identify(link, kLoopback)) {
        state.SkipWithError(msg->c_str());
        return;
    }
    if (auto msg = velt::StartEdits(link)) {
        state.SkipWithError(msg->c_str());
        return;
    }
    velt::RioCfg back{};
    for (auto _ : state) {
        if (auto msg = velt::WriteRioCfg(link, model.Cfg)) {
            state.SkipWithError(msg->c_str());
            break;
        }
        if (auto msg = velt::ReadRioCfg(link, back)) {
            state.SkipWithError(msg->c_str());
            break;
        }
        benchmark::DoNotOptimize(back);
    }
    // The image crosses the link twice per iteration, once written and once read back, hence the
    // factor 2.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 *
                            static_cast<int64_t>(velt::kRioCfgSize));
}
BENCHMARK(BM_ImageRoundTrip)->Unit(benchmark::kMillisecond);

// One identification on an open connection.
void BM_Identify(benchmark::State& state) {
    velt::sim::ModuleSim sim;
    velt::sim::SimThread server(sim);
    velt::ModuleLink link(server.Port());
    for (auto _ : state) {
        if (auto msg = velt::Identify(link, kLoopback)) {
            state.SkipWithError(msg->c_str());
            break;
        }
    }
}
BENCHMARK(BM_Identify)->Unit(benchmark::kMicrosecond);

}  // namespace
