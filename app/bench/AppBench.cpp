// Benchmarks of the desktop program, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "CIoView.h"
#include "CMainFrame.h"
#include "CMyVeltAbRioCfgAdptApp.h"
#include "support/ModelSamples.h"

namespace {

// The full tree of the largest configuration (1 root, 63 racks, 252 partial racks, 1008 slots), every
// label computed afresh.
void BM_RebuildTreeLargest(benchmark::State& state) {
    auto model = std::make_unique<velt::RioModel>();
    velt::test::LargestTreeModel(*model);
    CIoView view(*model);
    view.resize(800, 600);
    view.show();
    for (auto _ : state) {
        view.RebuildTree();
        benchmark::DoNotOptimize(view.topLevelItem(0));
    }
    state.counters["items"] = 1324;
}
BENCHMARK(BM_RebuildTreeLargest)->Unit(benchmark::kMillisecond);

// Start-up to a shown and painted main window: settings read, document, window and tree created.
void BM_StartupToFirstPaint(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        CMyVeltAbRioCfgAdptApp app(QStringLiteral(VELT_SOURCE_DIR),
                                   std::make_unique<AppSettings>(dir.filePath(QStringLiteral("bench.conf"))));
        app.InitInstance(true);
        app.MainFrame()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        app.MainFrame()->hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
