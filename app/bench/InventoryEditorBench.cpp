// The Plant window's inventory editor opened on a large plant.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "QtText.h"
#include "plant/InventoryEditorDialog.h"
#include "support/IgnoringHost.h"

namespace {

// An inventory of count modules as a plant keeps it: a comment line, quoted names and tags, approved
// files and an empty tags column.
QByteArray GeneratedInventory(int count) {
    QByteArray text = "name,address,file,tags\r\n# generated plant\r\n";
    for (int i = 0; i < count; ++i) {
        const QString name =
            i % 3 == 0 ? QStringLiteral("\"Press %1, north\"").arg(i) : QStringLiteral("M%1").arg(i);
        const QString tags =
            i % 2 == 0 ? QString() : QStringLiteral("\"hall%1 line%2\"").arg(i % 7).arg(i % 11);
        text += QStringLiteral("%1,10.%2.%3.%4,m%5.VeltAbRioAdpt,%6\r\n")
                    .arg(name)
                    .arg(i / 62500)
                    .arg(i / 250 % 250)
                    .arg(i % 250 + 1)
                    .arg(i)
                    .arg(tags)
                    .toUtf8();
    }
    return text;
}

// From the loaded inventory to the editor shown and painted with every row in its table, nothing
// changed and no question asked.
void BM_InventoryEditorOpen(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(GeneratedInventory(count)) < 0) {
        state.SkipWithError("the inventory could not be written");
        return;
    }
    file.close();
    velt::InventoryEditor editor;
    if (auto error = editor.Load(FromQt(path))) {
        state.SkipWithError(error->c_str());
        return;
    }
    velt::test::IgnoringHost host;
    for (auto _ : state) {
        auto dialog = std::make_unique<InventoryEditorDialog>(editor, host, nullptr);
        dialog->show();
        dialog->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        if (dialog->Table().rowCount() != count || dialog->Editor().Modified() || host.unexpected != 0)
            state.SkipWithError("the editor did not open the inventory unchanged and unasked");
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = count;
}
BENCHMARK(BM_InventoryEditorOpen)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
