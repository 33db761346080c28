#include <benchmark/benchmark.h>

#include "model/RioModel.h"

namespace {

void BM_ResetConfig(benchmark::State& state) {
    velt::RioModel model;
    for (auto _ : state) {
        model.ResetConfig();
        benchmark::DoNotOptimize(model.Cfg);
    }
}
BENCHMARK(BM_ResetConfig);

}  // namespace
