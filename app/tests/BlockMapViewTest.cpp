// The block map dock: the small example plant's words in their items' colours, the texts under the
// pointer, selection in the tree by mouse and keyboard, and the picture following the configuration.
#include <QDockWidget>
#include <QScrollArea>
#include <QTest>

#include "AppFixture.h"
#include "BlockMapView.h"
#include "CommandTable.h"
#include "ModalAnswer.h"
#include "WindowWait.h"
#include "model/ItemTag.h"

namespace velt::apptest {
namespace {

using Word = BlockMapView::Word;

class BlockMapViewTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Doc().OpenFile(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"));
        Frame().show();
        Settle();
    }

    // Lets the coalesced refresh run.
    static void Settle() { QCoreApplication::processEvents(); }

    BlockMapView& Map() { return Frame().BlockMap(); }

    QColor ColourAt(const Word& w) { return Map().grab().toImage().pixelColor(Map().WordCentre(w)); }
    QString TextAt(const Word& w) { return Map().TextAt(Map().WordCentre(w)); }
};

struct WordCase {
    Word At;
    uint32_t Tag;  // 0: a free word
    const char* Text;
};

// The small plant as listed by "veltcfg blocks": racks and BT modules at the ends of their ranges, and
// the free words beside them.
constexpr WordCase kSmallPlant[] = {
    {{false, 0, 0}, ItemTag(ItemKind::Rack, 0), "Rack 00  MonInp:I0.Data[  0]  I0 words 0-9"},
    {{false, 0, 39}, ItemTag(ItemKind::Rack, 0), "Rack 00  MonOut:I0.Data[ 30]  I0 words 30-39"},
    {{false, 0, 40}, ItemTag(ItemKind::Rack, 1), "Rack 01  MonOut:I0.Data[ 40]  I0 words 40-49"},
    {{false, 0, 82},
     ItemTag(ItemKind::ModuleSlot, 4),
     "R00_G2_S0 AnaIn8  MonBTR:I0.Data[ 82]  I0 words 82-95"},
    {{false, 0, 163},
     ItemTag(ItemKind::ModuleSlot, 51),
     "R03_G1_S1 RtdIn6  MonBTR:I0.Data[154]  I0 words 154-163"},
    {{false, 0, 164}, 0, "I0 word 164: free"},
    {{false, 14, 247}, 0, "I14 word 247: free"},
    {{true, 0, 10},
     ItemTag(ItemKind::ModuleSlot, 40),
     "R02_G4_S0 BT-Module  ActBTR:O0.Data[ 10]  O0 words 10-19"},
    {{true, 0, 20}, 0, "O0 word 20: free"},
};

TEST_F(BlockMapViewTest, WordsShowTheirItemsColourAndName) {
    EXPECT_TRUE(Frame().BlockMapDock().isVisible());
    EXPECT_EQ(QStringLiteral("Block Map"), Frame().BlockMapDock().windowTitle());
    const QColor free = Map().palette().color(QPalette::Base);
    for (const WordCase& c : kSmallPlant) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(QString::fromLatin1(c.Text), TextAt(c.At));
        const QColor expected =
            c.Tag ? QColor(QString::fromLatin1(BlockMapColourHex(ItemColour(c.Tag)))) : free;
        EXPECT_EQ(expected, ColourAt(c.At));
    }
    // Neighbouring items of the same kind are told apart by colour.
    EXPECT_NE(ColourAt({false, 0, 35}), ColourAt({false, 0, 45}));
    EXPECT_NE(ColourAt({false, 0, 85}), ColourAt({false, 0, 100}));
    // Between and beside the rows there is nothing to name.
    EXPECT_TRUE(Map().TextAt(QPoint(1, 1)).isEmpty());
    EXPECT_TRUE(Map().TextAt(QPoint(Map().width() - 1, Map().height() - 1)).isEmpty());
}

TEST_F(BlockMapViewTest, FollowsEditsUndoAndNewFiles) {
    const Word rack0{false, 0, 5};
    const QColor owned = ColourAt(rack0);
    {
        auto yes = ModalAnswer::Click(QMessageBox::Yes);
        Trigger(Cmd::ClearAllMaps);
    }
    Settle();
    EXPECT_EQ(QStringLiteral("I0 word 5: free"), TextAt(rack0));
    EXPECT_EQ(Map().palette().color(QPalette::Base), ColourAt(rack0));
    Trigger(Cmd::EditUndo);
    Settle();
    EXPECT_EQ(owned, ColourAt(rack0));
    EXPECT_EQ(QStringLiteral("Rack 00  MonInp:I0.Data[  0]  I0 words 0-9"), TextAt(rack0));
    Trigger(Cmd::FileNew);
    Settle();
    EXPECT_TRUE(Map().Map().Entries.empty());
}

TEST_F(BlockMapViewTest, ClickAndEnterSelectTheItemInTheTree) {
    const uint32_t bt = ItemTag(ItemKind::ModuleSlot, 51);
    QTest::mouseClick(&Map(), Qt::LeftButton, {}, Map().WordCentre({false, 0, 160}));
    EXPECT_EQ(bt, Model().SelItem);
    EXPECT_EQ(View().ItemOf(bt), View().currentItem());
    // A free word selects nothing.
    QTest::mouseClick(&Map(), Qt::LeftButton, {}, Map().WordCentre({false, 0, 200}));
    EXPECT_EQ(bt, Model().SelItem);

    // The keyboard cursor starts where the click left it; Home, Down to the output rows, Enter.
    ASSERT_TRUE(FocusForKeys(&Map()));
    QTest::keyClick(&Map(), Qt::Key_Home);
    for (int i = 0; i < kBlockCount; ++i) QTest::keyClick(&Map(), Qt::Key_Down);
    // The dock shows part of the map; the cursor's word was scrolled into sight.
    auto* scroll = qobject_cast<QScrollArea*>(Frame().BlockMapDock().widget());
    ASSERT_NE(nullptr, scroll);
    ASSERT_LT(scroll->viewport()->height(), Map().height());
    EXPECT_TRUE(
        scroll->viewport()->rect().contains(Map().mapTo(scroll->viewport(), Map().WordCentre({true, 0, 0}))));
    QTest::keyClick(&Map(), Qt::Key_Return);
    EXPECT_EQ(ItemTag(ItemKind::Rack, 2), Model().SelItem);
    EXPECT_EQ(View().ItemOf(ItemTag(ItemKind::Rack, 2)), View().currentItem());
}

}  // namespace
}  // namespace velt::apptest
