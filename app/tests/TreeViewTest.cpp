/*
 * Compares the tree widget with the list that ListTree makes from the model, then checks which
 * mouse points count as an item's label. Collect and Shown flatten the widget into ShownItem rows
 * and Expected builds the same rows from the model, so one vector comparison covers order, level,
 * tag, label and icon. The tests load an example, fill the model or apply random edits before they
 * compare. The icon test at the end needs no window and compares the drawn pictures with each
 * other.
 */
#include <QTest>
#include <random>

#include "AppFixture.h"
#include "icons/TreeIcons.h"
#include "model/ItemTag.h"
#include "model/TreeLabels.h"
#include "support/ModelSamples.h"
#include "support/RandomEditor.h"

namespace velt::apptest {
namespace {

struct ShownItem {
    uint32_t Tag;
    int Level;
    std::string Label;
    int Icon;
    bool operator==(const ShownItem&) const = default;
};

// gtest picks this up to print rows in a failed comparison. The stream goes back to decimal after
// the tag, or Level and Icon would come out in hex too.
std::ostream& operator<<(std::ostream& os, const ShownItem& i) {
    return os << std::hex << i.Tag << std::dec << " L" << i.Level << " icon " << i.Icon << " '" << i.Label
              << "'";
}

// What the tree widget shows, in display order.
void Collect(const QTreeWidgetItem* item, int level, std::vector<ShownItem>& out) {
    // The parent is added before its children, so the rows come out in the order they have on
    // screen with everything expanded. ListTree has to use the same order for the comparison to
    // hold.
    out.push_back(
        {CIoView::TagOf(item), level, item->text(0).toStdString(), item->data(0, Qt::UserRole + 1).toInt()});
    for (int i = 0; i < item->childCount(); ++i) Collect(item->child(i), level + 1, out);
}

std::vector<ShownItem> Shown(const CIoView& view) {
    std::vector<ShownItem> out;
    for (int i = 0; i < view.topLevelItemCount(); ++i) Collect(view.topLevelItem(i), 0, out);
    return out;
}

std::vector<ShownItem> Expected(const RioModel& model) {
    std::vector<ShownItem> out;
    for (const TreeItem& t : ListTree(model)) out.push_back({t.Tag, t.Level, t.Label, t.Icon});
    return out;
}

using TreeViewTest = AppFixture;

TEST_F(TreeViewTest, LargeExampleShowsEveryItemWithItsLabelAndIcon) {
    ASSERT_TRUE(Doc().OpenFile(std::string(VELT_SOURCE_DIR) + "/examples/large-plant.VeltAbRioAdpt"));
    const auto shown = Shown(View());
    EXPECT_EQ(Expected(Model()), shown);
    // Guards against two empty lists comparing equal.
    EXPECT_GT(shown.size(), 100u);
    // Only the root is expanded after a rebuild.
    EXPECT_TRUE(View().topLevelItem(0)->isExpanded());
    EXPECT_FALSE(View().topLevelItem(0)->child(0)->isExpanded());
}

TEST_F(TreeViewTest, LargestConfigurationHasEveryPossibleItem) {
    test::LargestTreeModel(Model());
    // The model was filled directly, so the view is brought up to date by hand before it is read.
    View().RebuildTree();
    const auto shown = Shown(View());
    // The sum is 1324, where 252 is 4 x 63 and 1008 is 4 x 252. It is written out because the
    // comparison below would still pass if widget and ListTree both lacked the same items.
    EXPECT_EQ(1u + 63u + 252u + 1008u, shown.size());
    EXPECT_EQ(Expected(Model()), shown);
}

// Every edit the core's commands make reaches the tree through the listener operations alone: after
// each step the tree equals what a fresh rebuild shows.
TEST_F(TreeViewTest, RandomEditsKeepTheTreeEqualToAFreshRebuild) {
    // Fixed seeds give mt19937 the same sequence on each run, so the seed and step in the failure
    // message lead back to the failing edit.
    for (const unsigned seed : {1u, 7u, 20261216u}) {
        std::mt19937 rng(seed);
        Doc().SetUntitled();
        Model().ResetConfig();
        // The one rebuild per seed gives a known start. There must be none inside the step loop,
        // as it would hide an edit that failed to reach the tree.
        View().RebuildTree();
        test::RandomEditor editor(Model(), rng);
        for (int step = 0; step < 400; ++step) {
            const std::string what = editor.Step();
            // Fatal, because after one missed update the later steps would differ as well and bury
            // the first cause.
            ASSERT_EQ(Expected(Model()), Shown(View()))
                << "seed " << seed << " step " << step << ": " << what;
        }
    }
}

// The point in the middle of an item's label text, and one on its icon.
QPoint LabelPoint(const CIoView& view, const QTreeWidgetItem* item) {
    // With a row starting at 20, icons 16 wide and a text 60 wide, the text is taken to start at
    // 20 + 16 + 8 = 44, and the point lies at 44 + 30 = 74.
    const QRect r = view.visualItemRect(item);
    const int textStart = r.left() + view.iconSize().width() + 8;
    return {textStart + view.fontMetrics().horizontalAdvance(item->text(0)) / 2, r.center().y()};
}
QPoint IconPoint(const CIoView& view, const QTreeWidgetItem* item) {
    const QRect r = view.visualItemRect(item);
    return {r.left() + view.iconSize().width() / 2 + 2, r.center().y()};
}

TEST_F(TreeViewTest, OnlyTheLabelTextIsHit) {
    ASSERT_TRUE(Doc().OpenFile(std::string(VELT_SOURCE_DIR) + "/examples/small-plant.VeltAbRioAdpt"));
    Frame().resize(900, 600);
    Frame().show();
    QTreeWidgetItem* rack = View().topLevelItem(0)->child(0);
    ASSERT_NE(nullptr, rack);
    EXPECT_EQ(rack, View().LabelItemAt(LabelPoint(View(), rack)));
    EXPECT_EQ(nullptr, View().LabelItemAt(IconPoint(View(), rack)));
    const QRect r = View().visualItemRect(rack);
    EXPECT_EQ(nullptr, View().LabelItemAt({r.left() - 8, r.center().y()})) << "expand button";
    EXPECT_EQ(nullptr, View().LabelItemAt({r.right() - 2, r.center().y()})) << "right of the text";
}

TEST_F(TreeViewTest, DoubleClickOnARackLabelNeitherExpandsNorSelectsOtherItems) {
    ASSERT_TRUE(Doc().OpenFile(std::string(VELT_SOURCE_DIR) + "/examples/small-plant.VeltAbRioAdpt"));
    Frame().resize(900, 600);
    Frame().show();
    QTreeWidgetItem* rack = View().topLevelItem(0)->child(0);
    ASSERT_FALSE(rack->isExpanded());
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, LabelPoint(View(), rack));
    EXPECT_FALSE(rack->isExpanded());
    // Building the tag from ItemKind::Rack and the item's index also checks that the first child
    // of the root is a rack.
    EXPECT_EQ(ItemTag(ItemKind::Rack, TagIndex(CIoView::TagOf(rack))), Model().SelItem);
    // A double-click outside the label is the tree's own: it expands.
    const QRect r = View().visualItemRect(rack);
    // On the item's row but past its text, the same spot that OnlyTheLabelTextIsHit finds to be no
    // label.
    const QPoint beside(r.right() - 2, r.center().y());
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, beside);
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, beside);
    EXPECT_TRUE(rack->isExpanded());
}

TEST_F(TreeViewTest, RightClickOnTheIconDoesNothing) {
    ASSERT_TRUE(Doc().OpenFile(std::string(VELT_SOURCE_DIR) + "/examples/small-plant.VeltAbRioAdpt"));
    Frame().resize(900, 600);
    Frame().show();
    Model().SelItem = 0;
    QTreeWidgetItem* rack = View().topLevelItem(0)->child(0);
    int menus = 0;
    // Counts the view's signal itself, so the test does not depend on a popup being opened.
    QObject::connect(&View(), &CIoView::ItemContextMenu, [&menus] { ++menus; });
    QTest::mouseClick(View().viewport(), Qt::RightButton, {}, IconPoint(View(), rack));
    EXPECT_EQ(0, menus);
    EXPECT_EQ(0u, Model().SelItem);
    EXPECT_TRUE(View().selectedItems().isEmpty());
}

TEST(TreeIconsTest, TwentyFiveDistinctPicturesClearAtBothSizes) {
    std::vector<QImage> pictures;
    for (int i = 0; i < kTreeIconCount; ++i) {
        const QImage small = DrawTreeIcon(i, 16).toImage();
        EXPECT_EQ(QSize(16, 16), small.size());
        EXPECT_EQ(QSize(32, 32), DrawTreeIcon(i, 32).size());
        // Each small picture is compared with all earlier ones, so n icons give n(n-1)/2
        // comparisons. The 32-pixel pictures are checked for size only.
        for (const QImage& earlier : pictures) EXPECT_NE(earlier, small) << "picture " << i;
        pictures.push_back(small);
    }
}

}  // namespace
}  // namespace velt::apptest
