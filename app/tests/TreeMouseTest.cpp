// Right-click and double-click on the tree items of the real window.
#include <QSignalSpy>

#include "AppFixture.h"
#include "ModalAnswer.h"
#include "TreeMouse.h"
#include "dialogs/CAddRackDlg.h"
#include "dialogs/CModCfgDlg.h"
#include "dialogs/CVeltAbRioCfgDlg.h"
#include "model/ItemTag.h"

namespace velt::apptest {
namespace {

class TreeMouseTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Doc().OpenFile(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"));
        // The tests below use viewport coordinates and real mouse events, so the window has to be
        // on screen.
        Frame().show();
    }

    // Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a
    // value. With a missing item the test is marked as failed and goes on with points at (0, 0)
    // instead of dereferencing null.
    ItemPoints Points(uint32_t tag) {
        QTreeWidgetItem* item = View().ItemOf(tag);
        EXPECT_NE(nullptr, item);
        auto points = item ? PointsOf(View(), item) : std::nullopt;
        EXPECT_TRUE(points.has_value());
        return points.value_or(ItemPoints{});
    }
};

// An empty Texts means that the entry texts are not compared. Enabled still is, and as a list
// comparison it also fixes the number of entries.
struct PopupCase {
    uint32_t Tag;
    QStringList Texts;
    QList<bool> Enabled;
};

TEST_F(TreeMouseTest, RightClickOnEachKindOfLabelOpensItsPopup) {
    // The fourth entry, Add Rack, is greyed on Rack 0, while the row for Rack 3 expects all seven
    // entries enabled.
    const QList<bool> rackFull = {true, true, true, false, true, true, true};
    const std::vector<PopupCase> cases = {
        {kRootTag,
         {QStringLiteral("VELT-AB-RIO &Properties..."), QStringLiteral("&Add Rack..."),
          QStringLiteral("&Download to Module"), QStringLiteral("&Monitor Diagnostics")},
         {true, true, true, true}},
        {ItemTag(ItemKind::Rack, 0),
         {QStringLiteral("Monitor Discrete Monitored &Outputs"),
          QStringLiteral("Monitor Discrete Monitored &Inputs"),
          QStringLiteral("Monitor Discrete Ac&tive Inputs"), QStringLiteral("&Add Rack..."),
          QStringLiteral("&Delete Rack(s)"), QStringLiteral("Rack Map Discretes - Assign &Manually..."),
          QStringLiteral("Rack Map Discretes - &Clear")},
         rackFull},
        {ItemTag(ItemKind::Rack, 3), {}, {true, true, true, true, true, true, true}},
        {ItemTag(ItemKind::PartialRack, 12),
         {QStringLiteral("&Resize Partial Rack"), QStringLiteral("&Delete Partial Rack")},
         {true, true}},
        {ItemTag(ItemKind::ModuleSlot, 4),
         {QStringLiteral("Module &Properties..."), QStringLiteral("&Monitor BT Module"),
          QStringLiteral("BT Module Velt Map - &Assign Manually..."),
          QStringLiteral("BT Module Velt Map - &Clear"), QStringLiteral("&Delete BT Module")},
         {true, true, true, true, true}},
        {ItemTag(ItemKind::ModuleSlot, 1), {QStringLiteral("Module &Properties...")}, {true}},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Tag);
        // Cleared before each click, so that the tag found afterwards must have been set by this
        // click and not by an earlier row.
        Model().SelItem = 0;
        // Returns only after the popup has closed. No entry is named here, so the popup is
        // dismissed without running a command and the next row finds the model unchanged.
        const auto seen = RightClick(View(), Points(c.Tag).Label);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(c.Tag, Model().SelItem);
        // Exactly one item: the click must also deselect the item of the row before.
        ASSERT_EQ(1, View().selectedItems().size());
        EXPECT_EQ(View().ItemOf(c.Tag), View().selectedItems().front());
        if (!c.Texts.isEmpty()) {
            EXPECT_EQ(c.Texts, seen->Texts);
        }
        EXPECT_EQ(c.Enabled, seen->Enabled);
    }
}

TEST_F(TreeMouseTest, RightClickOnAnIconOrBesideTheLabelDoesNothing) {
    for (uint32_t tag : {kRootTag, ItemTag(ItemKind::Rack, 0), ItemTag(ItemKind::ModuleSlot, 4)}) {
        Model().SelItem = 0;
        const QPoint icon = Points(tag).Icon;
        ASSERT_EQ(View().ItemOf(tag), View().itemAt(icon)) << "the point lies on the item's row";
        EXPECT_FALSE(RightClick(View(), icon).has_value());
        EXPECT_EQ(0u, Model().SelItem);
    }
}

TEST_F(TreeMouseTest, ChoosingAPopupEntrySendsItsCommand) {
    QSignalSpy spy(&Frame().Actions(), &CommandActions::Triggered);
    // Set up before the right-click, because the question opens and is answered before RightClick
    // returns.
    auto answer = ModalAnswer::Click(QMessageBox::No);
    const auto seen = RightClick(View(), Points(ItemTag(ItemKind::PartialRack, 12)).Label,
                                 QStringLiteral("&Delete Partial Rack"));
    ASSERT_TRUE(seen.has_value());
    // The command asks first; No leaves the partial rack.
    ASSERT_EQ(1, spy.size());
    // Each spy entry is the argument list of one emission, so this is the first argument of the
    // first signal: the command's number.
    EXPECT_EQ(Cmd::DeletePartialRack, spy.front().front().toInt());
    EXPECT_EQ(1, answer->Seen());
    EXPECT_NE(nullptr, View().ItemOf(ItemTag(ItemKind::PartialRack, 12)));
}

TEST_F(TreeMouseTest, DoubleClickRunsTheCommandOfTheItemKind) {
    // The Add/Resize Rack dialog is the partial rack's; the test's view records that it was asked for.
    int rackDialogs = 0;
    int moduleDialogs = 0;
    int slotDialogs = 0;
    // The three views stand in for the real dialogs. They count the request and return false, as a
    // cancelled dialog does, so no row changes the configuration that the next rows rely on.
    Frame().DialogViews().Register<CAddRackDlg>([&](CAddRackDlg&, QWidget*, Host&) {
        ++rackDialogs;
        return false;
    });
    Frame().DialogViews().Register<CVeltAbRioCfgDlg>([&](CVeltAbRioCfgDlg&, QWidget*, Host&) {
        ++moduleDialogs;
        return false;
    });
    Frame().DialogViews().Register<CModCfgDlg>([&](CModCfgDlg&, QWidget*, Host&) {
        ++slotDialogs;
        return false;
    });
    // A command of 0 means that the double-click must send nothing, as for the full rack. Both
    // module slots lead to the same command, which is why slotDialogs ends at 2 and the other
    // counters at 1.
    const std::vector<std::pair<uint32_t, int>> cases = {
        {kRootTag, Cmd::ModuleProperties},
        {ItemTag(ItemKind::Rack, 3), 0},
        {ItemTag(ItemKind::PartialRack, 12), Cmd::ResizePartialRack},
        {ItemTag(ItemKind::ModuleSlot, 4), Cmd::IoModuleProperties},
        {ItemTag(ItemKind::ModuleSlot, 1), Cmd::IoModuleProperties},
    };
    for (auto [tag, command] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << tag);
        QTreeWidgetItem* item = View().ItemOf(tag);
        const QPoint label = Points(tag).Label;
        // Read after Points(), which expands the item's parents and scrolls the tree, so that only
        // the double-click lies between the two readings.
        const bool expanded = item->isExpanded();
        // A new spy for each row starts its count at zero, so the size of 1 belongs to this
        // double-click alone.
        QSignalSpy spy(&Frame().Actions(), &CommandActions::Triggered);
        QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, label);
        EXPECT_EQ(tag, Model().SelItem);
        if (command == 0) {
            EXPECT_TRUE(spy.isEmpty());
        } else {
            ASSERT_EQ(1, spy.size());
            EXPECT_EQ(command, spy.front().front().toInt());
        }
        EXPECT_EQ(expanded, item->isExpanded()) << "a double-click on a label neither expands nor collapses";
    }
    // The signal checks above show that a command was sent; these totals show that it also opened
    // its own dialog, once per double-click.
    EXPECT_EQ(1, rackDialogs);
    EXPECT_EQ(1, moduleDialogs);
    EXPECT_EQ(2, slotDialogs);
}

}  // namespace
}  // namespace velt::apptest
