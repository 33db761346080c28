// What the desktop program recomputes after every edit (the block map, the undo step) and what a
// comparison with the module costs, on the largest configuration mapped as far as the blocks hold.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchModels.h"
#include "compare/ConfigDiff.h"
#include "export/IoReport.h"
#include "history/ConfigHistory.h"
#include "model/AutoMap.h"
#include "model/BlockMap.h"

namespace {

std::unique_ptr<velt::RioModel> MappedLargest() {
    auto model = std::make_unique<velt::RioModel>(velt::bench::LargestModel());
    (void)velt::AutoMap(*model);
    return model;
}

// cppcheck-suppress constParameterCallback ; the benchmark library passes a non-const State
void BM_BuildBlockMapLargest(benchmark::State& state) {
    const auto model = MappedLargest();
    for (auto _ : state) {
        velt::BlockMap map = velt::BuildBlockMap(*model);
        benchmark::DoNotOptimize(map.Entries.data());
    }
}
BENCHMARK(BM_BuildBlockMapLargest)->Unit(benchmark::kMicrosecond);

// One recorded step: the comparison with the state held and the new snapshot.
void BM_HistoryRecordLargest(benchmark::State& state) {
    const auto model = MappedLargest();
    velt::ConfigHistory history(*model);
    char c = 'A';
    for (auto _ : state) {
        model->Cfg.VeltName[0] = c = c == 'Z' ? 'A' : static_cast<char>(c + 1);
        benchmark::DoNotOptimize(history.Record("Module Properties", *model));
    }
}
BENCHMARK(BM_HistoryRecordLargest)->Unit(benchmark::kMicrosecond);

// cppcheck-suppress constParameterCallback ; the benchmark library passes a non-const State
void BM_UndoRedoLargest(benchmark::State& state) {
    const auto model = MappedLargest();
    velt::ConfigHistory history(*model);
    model->Cfg.VeltName[0] = 'X';
    history.Record("Module Properties", *model);
    for (auto _ : state) {
        history.Undo(*model);
        history.Redo(*model);
    }
}
BENCHMARK(BM_UndoRedoLargest)->Unit(benchmark::kMicrosecond);

// Everything differs: the largest configuration against an empty one.
// cppcheck-suppress constParameterCallback ; the benchmark library passes a non-const State
void BM_DiffConfigsLargest(benchmark::State& state) {
    const auto model = MappedLargest();
    const auto empty = std::make_unique<velt::RioModel>();
    for (auto _ : state) benchmark::DoNotOptimize(velt::DiffConfigs(*model, *empty));
}
BENCHMARK(BM_DiffConfigsLargest)->Unit(benchmark::kMicrosecond);

// cppcheck-suppress constParameterCallback ; the benchmark library passes a non-const State
void BM_IoReportLargest(benchmark::State& state) {
    const auto model = MappedLargest();
    for (auto _ : state) benchmark::DoNotOptimize(velt::IoReportHtml(*model, "largest"));
}
BENCHMARK(BM_IoReportLargest)->Unit(benchmark::kMicrosecond);

}  // namespace
