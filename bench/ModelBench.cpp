#include <benchmark/benchmark.h>

#include "BenchModels.h"
#include "model/AutoMap.h"
#include "model/RioModel.h"

namespace {

// cppcheck-suppress constParameterCallback ; the benchmark library passes a non-const State
void BM_ResetConfig(benchmark::State& state) {
    velt::RioModel model;
    for (auto _ : state) {
        model.ResetConfig();
        benchmark::DoNotOptimize(model.Cfg);
    }
}
BENCHMARK(BM_ResetConfig);

// The largest image: every position a BT module, mapped as far as the blocks hold. BuildRioConfig
// leaves a valid image as it was, so it runs again on the same model.
void BM_BuildRioConfig(benchmark::State& state) {
    velt::RioModel model = velt::bench::LargestModel();
    (void)velt::AutoMap(model);
    for (auto _ : state) {
        auto result = model.BuildRioConfig();
        if (result) state.SkipWithError(result->c_str());
        benchmark::DoNotOptimize(model.ClxInpUse);
    }
}
BENCHMARK(BM_BuildRioConfig)->Unit(benchmark::kMicrosecond);

}  // namespace
