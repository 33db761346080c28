// The Plant window during a check of a whole plant: how long its event loop is kept from running.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "QtText.h"
#include "plant/PlantWindow.h"

namespace {

constexpr const char* kTemplates = VELT_SOURCE_DIR "/Templates";

// A plant of count modules played by the simulator in a process of its own, as modules are machines of
// their own (at the lowest priority where the system has nice, so that it takes no more of the cores
// than the network would); every other module runs a changed configuration.
class SimulatedPlant {
  public:
    explicit SimulatedPlant(int count) {
        QFile::copy(QStringLiteral(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"),
                    dir_.filePath(QStringLiteral("approved.VeltAbRioAdpt")));
        QByteArray text = "name,address,file,tags\r\n";
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("M%1,127.88.%2.%3:%4,approved.VeltAbRioAdpt,%5\r\n")
                        .arg(i, 4, 10, QLatin1Char('0'))
                        .arg(i / 250)
                        .arg(i % 250 + 1)
                        .arg(kPort)
                        .arg(i % 2 == 0 ? QString() : QStringLiteral("sim:changed"))
                        .toUtf8();
        path_ = dir_.filePath(QStringLiteral("plant.csv"));
        QFile file(path_);
        if (file.open(QIODevice::WriteOnly)) file.write(text);
        file.close();
        const QString nice = QStandardPaths::findExecutable(QStringLiteral("nice"));
        QStringList arguments = {QStringLiteral(VELT_MODULE_SIM_PATH), QStringLiteral("--plant"), path_};
        if (!nice.isEmpty()) arguments = QStringList{QStringLiteral("-n"), QStringLiteral("19")} + arguments;
        const QString program = nice.isEmpty() ? arguments.takeFirst() : nice;
        sim_.start(program, arguments);
        sim_.waitForReadyRead(30000);
        while (!sim_.readAll().contains("listening on") && sim_.waitForReadyRead(30000)) {
        }
    }
    ~SimulatedPlant() {
        sim_.kill();
        sim_.waitForFinished();
    }
    SimulatedPlant(const SimulatedPlant&) = delete;
    SimulatedPlant& operator=(const SimulatedPlant&) = delete;

    [[nodiscard]] const QString& Path() const { return path_; }

  private:
    static constexpr int kPort = 42889;
    QTemporaryDir dir_;
    QString path_;
    QProcess sim_;
};

// Check All over 250 simulated modules; a zero-interval timer runs once every turn of the event loop,
// so the longest gap between two of its runs is the longest time the window kept the loop from
// running (rows, progress and summary updated as the modules finish).
void BM_PlantWindowCheckLongestBlock(benchmark::State& state) {
    const SimulatedPlant plant(static_cast<int>(state.range(0)));
    velt::InventoryPlace place;
    place.Path = FromQt(plant.Path());
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* window = OpenPlantWindow(place, QString::fromLatin1(kTemplates));
        QApplication::processEvents();
        QElapsedTimer since;
        qint64 longestNs = 0;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestNs = std::max(longestNs, since.nsecsElapsed());
            since.restart();
        });
        state.ResumeTiming();
        window->CheckAll();
        since.start();
        tick.start();
        while (window->Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        tick.stop();
        state.PauseTiming();
        longestMs = std::max(longestMs, static_cast<double>(longestNs) / 1e6);
        if (window->Table().SummaryText() != "250 modules: 125 same, 125 differ")
            state.SkipWithError(window->Table().SummaryText().c_str());
        delete window;
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = longestMs;
    state.counters["modules"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PlantWindowCheckLongestBlock)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
