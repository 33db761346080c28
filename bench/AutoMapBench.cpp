#include <benchmark/benchmark.h>

#include "BenchModels.h"
#include "model/AutoMap.h"

namespace {

// Each iteration starts from the same unmapped configuration; the copy is not timed.
void RunAutoMap(benchmark::State& state, const velt::RioModel& prepared) {
    velt::RioModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model = prepared;
        state.ResumeTiming();
        auto result = velt::AutoMap(model);
        benchmark::DoNotOptimize(result);
    }
}

// The search through every block and the failure path: the BT entries run out of room early.
void BM_AutoMapLargest(benchmark::State& state) {
    static const velt::RioModel prepared = velt::bench::LargestModel();
    RunAutoMap(state, prepared);
}
BENCHMARK(BM_AutoMapLargest)->Unit(benchmark::kMicrosecond);

void BM_AutoMapTypical(benchmark::State& state) {
    static const velt::RioModel prepared = velt::bench::TypicalModel();
    RunAutoMap(state, prepared);
}
BENCHMARK(BM_AutoMapTypical)->Unit(benchmark::kMicrosecond);

}  // namespace
