#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "AppFixture.h"
#include "module/ModuleCommands.h"
#include "plant/PlantFixture.h"
#include "plant/PlantHooks.h"
#include "plant/PlantWindow.h"
#include "support/StandInProgram.h"

namespace velt::apptest {
namespace {

using Lines = std::vector<std::string>;

class PlantWindowThreads : public test::PlantFixture {
  protected:
    PlantWindow* Open() {
        const QString templates = QString::fromStdString(std::string(VELT_SOURCE_DIR) + "/Templates");
        InventoryPlace place;
        place.Path = inventoryPath;
        window_ = OpenPlantWindow(place, templates);
        return window_;
    }
    void TearDown() override { delete window_; }
    // The State column as the view shows it, top to bottom.
    Lines Shown(int column) {
        auto* view = window_->findChild<QTableView*>(QStringLiteral("plantTable"));
        Lines cells;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            cells.push_back(FromQt(view->model()->index(r, column).data().toString()));
        return cells;
    }
    std::string Summary() { return FromQt(window_->findChild<QLabel*>(QStringLiteral("summary"))->text()); }
    bool WaitForRunEnd() {
        return QTest::qWaitFor([&] { return !window_->Running(); }, 20000);
    }

    std::unique_ptr<RioModel> approved = test::ExamplePlant();
    PlantWindow* window_ = nullptr;
};

// The window opens from the files alone, then "Check All" fills the rows off the window's thread; the
// summary is plant check's, and the check log in the backup folder beside the inventory has a line each.
TEST_F(PlantWindowThreads, CheckAllFillsTheRows) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddModule("SAME", *approved);
    AddModule("CHANGED", *changed);
    AddModule("SCANNER", *approved).State.Identity.ProductCode = kProductScanner;
    Start();
    ASSERT_NE(nullptr, Open());
    const int state = 4;
    EXPECT_EQ(Lines(3, "not checked"), Shown(state));
    EXPECT_EQ("3 modules: none checked yet", Summary());
    EXPECT_TRUE(Commands(0).empty());  // opening reads no module

    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("checkAll")), Qt::LeftButton);
    EXPECT_TRUE(window_->Running());
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ((Lines{"same", "differs", "not an adapter"}), Shown(state));
    EXPECT_EQ("3 modules: 1 same, 1 differs, 1 not checked", Summary());
    EXPECT_EQ(4u, test::ReadLines(dir.File("backups/check-log.csv")).size());

    // The filter, by text; a reopened window knows the states from the check log.
    window_->findChild<QLineEdit*>(QStringLiteral("filterText"))->setText(QStringLiteral("chan"));
    EXPECT_EQ((Lines{"differs"}), Shown(state));
    delete window_;
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ((Lines{"same", "differs", "not an adapter"}), Shown(state));
    EXPECT_EQ("3 modules: 1 same, 1 differs, 1 not checked", Summary());
}

// Cancel while a module is silent: the connections close, the rows done keep their result (the
// module after the silent one was checked beside it), the rest say "stopped".
TEST_F(PlantWindowThreads, CancelStopsTheRun) {
    AddModule("FIRST", *approved);
    AddSilentModule("SILENT", *approved);
    AddModule("LAST", *approved);
    Start();
    ASSERT_NE(nullptr, Open());
    window_->CheckAll();
    // The module after the silent one shows its result while the silent one is still waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(4) == Lines{"same", "not checked", "same"}; }, 20000));
    EXPECT_TRUE(window_->Running());
    window_->Cancel();
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ((Lines{"same", "stopped", "same"}), Shown(4));
    EXPECT_EQ("3 modules: 2 same, 1 not checked yet", Summary());
}

}  // namespace
}  // namespace velt::apptest
