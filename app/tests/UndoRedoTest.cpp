// Undo and redo in the desktop program: every changing command leaves a step named after it, and
// taking steps back and forth brings model, tree and title back to each earlier state.
#include <QMessageBox>
#include <cstring>
#include <random>

#include "AppFixture.h"
#include "CommandTable.h"
#include "ModalAnswer.h"
#include "model/ItemTag.h"
#include "model/TreeLabels.h"

namespace velt::apptest {
namespace {

// What the user sees of one state, and the configuration image behind it.
struct Seen {
    decltype(RioModel::Cfg) Cfg;
    QStringList Tree;
    QString Title;
};

void Collect(QTreeWidgetItem* item, QStringList& out) {
    out << item->text(0);
    for (int i = 0; i < item->childCount(); ++i) Collect(item->child(i), out);
}

class UndoRedoTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Doc().OpenFile(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"));
    }

    Seen Now() {
        Seen s{Model().Cfg, {}, Frame().windowTitle()};
        for (int i = 0; i < View().topLevelItemCount(); ++i) Collect(View().topLevelItem(i), s.Tree);
        // The tree shows what the model lists afresh: nothing stale survives a restore.
        QStringList listed;
        for (const TreeItem& t : ListTree(Model())) listed << QString::fromStdString(t.Label);
        EXPECT_EQ(listed, s.Tree);
        return s;
    }

    static void ExpectSame(const Seen& want, const Seen& got) {
        EXPECT_EQ(0, std::memcmp(&want.Cfg, &got.Cfg, sizeof want.Cfg));
        EXPECT_EQ(want.Tree, got.Tree);
        EXPECT_EQ(want.Title, got.Title);
    }

    QAction* UndoAction() { return Frame().Actions().Action(Cmd::EditUndo); }
    QAction* RedoAction() { return Frame().Actions().Action(Cmd::EditRedo); }
};

TEST_F(UndoRedoTest, StepsBackAndForthRestoreEveryEarlierState) {
    struct Step {
        int Id;
        uint32_t SelItem;
        const char* UndoText;
    };
    const std::vector<Step> steps = {
        {Cmd::ClearAllMaps, 0, "&Undo Clear All Mappings"},
        {Cmd::AutoMap, 0, "&Undo Auto Map Any Unassigned"},
        {Cmd::ClearBtMap, ItemTag(ItemKind::ModuleSlot, 4), "&Undo BT Module Velt Map - Clear"},
        {Cmd::DeleteBtModule, ItemTag(ItemKind::ModuleSlot, 4), "&Undo Delete BT Module"},
        {Cmd::DeletePartialRack, ItemTag(ItemKind::PartialRack, 12), "&Undo Delete Partial Rack"},
        {Cmd::DeleteRacks, ItemTag(ItemKind::Rack, 0), "&Undo Delete Rack(s)"},
    };
    std::vector<Seen> states = {Now()};
    EXPECT_FALSE(UndoAction()->isEnabled());
    EXPECT_FALSE(RedoAction()->isEnabled());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.UndoText);
        Model().SelItem = s.SelItem;
        auto yes = ModalAnswer::Click(QMessageBox::Yes);
        Trigger(s.Id);
        states.push_back(Now());
        EXPECT_TRUE(UndoAction()->isEnabled());
        EXPECT_FALSE(RedoAction()->isEnabled());
        EXPECT_EQ(QString::fromLatin1(s.UndoText), UndoAction()->text());
        EXPECT_TRUE(Frame().windowTitle().endsWith(QStringLiteral(" *")));
    }

    // A random walk through the line of states, each step checked against what was seen there.
    std::mt19937 random(12);
    size_t at = states.size() - 1;
    for (int i = 0; i < 60; ++i) {
        const bool back = at == states.size() - 1 || (at > 0 && random() % 2 == 0);
        Trigger(back ? Cmd::EditUndo : Cmd::EditRedo);
        at = back ? at - 1 : at + 1;
        SCOPED_TRACE(testing::Message() << "state " << at);
        ExpectSame(states[at], Now());
        EXPECT_EQ(at > 0, UndoAction()->isEnabled());
        EXPECT_EQ(at + 1 < states.size(), RedoAction()->isEnabled());
    }
    while (at > 0) {
        Trigger(Cmd::EditUndo);
        --at;
    }
    ExpectSame(states[0], Now());
    EXPECT_FALSE(Doc().IsModified());  // back at the file's state
    EXPECT_EQ(QStringLiteral("&Redo Clear All Mappings"), RedoAction()->text());
    EXPECT_EQ(QStringLiteral("&Undo"), UndoAction()->text());
}

TEST_F(UndoRedoTest, SaveMovesTheSavedPointAndNewForgetsTheSteps) {
    Model().SelItem = ItemTag(ItemKind::PartialRack, 12);
    {
        auto yes = ModalAnswer::Click(QMessageBox::Yes);
        Trigger(Cmd::DeletePartialRack);
    }
    const QString path = TempPath(QStringLiteral("Saved.VeltAbRioAdpt"));
    ModalAnswer saveAs([&](QWidget* w) { ModalAnswer::ChooseFile(w, path); });
    Trigger(Cmd::FileSaveAs);
    ASSERT_FALSE(Doc().IsModified());
    Trigger(Cmd::EditUndo);
    EXPECT_TRUE(Doc().IsModified());  // the file holds the state after the step
    EXPECT_TRUE(Frame().windowTitle().endsWith(QStringLiteral(" *")));
    Trigger(Cmd::EditRedo);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - Saved.VeltAbRioAdpt"), Frame().windowTitle());

    Trigger(Cmd::FileNew);  // not modified: no question
    EXPECT_FALSE(UndoAction()->isEnabled());
    EXPECT_FALSE(RedoAction()->isEnabled());
    EXPECT_FALSE(Doc().IsModified());
}

}  // namespace
}  // namespace velt::apptest
