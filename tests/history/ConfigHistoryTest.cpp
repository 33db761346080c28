#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "history/ConfigHistory.h"
#include "model/ConsistencyCheck.h"
#include "model/RackEditing.h"
#include "model/TreeLabels.h"
#include "support/CountingListener.h"
#include "support/MirrorTree.h"
#include "support/ModelCompare.h"
#include "support/ModelSamples.h"
#include "support/RandomEditor.h"

namespace velt {
namespace {

bool SameTree(const std::vector<TreeItem>& a, const std::vector<TreeItem>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].Tag != b[k].Tag || a[k].Level != b[k].Level || a[k].Label != b[k].Label ||
            a[k].Icon != b[k].Icon)
            return false;
    return true;
}

class HistoryRandomSequence : public testing::TestWithParam<unsigned> {};

// Random edits through the real commands, each recorded under its name; undone one by one they give
// back every earlier configuration exactly, with the tree a fresh rebuild shows, and redone they give
// every later one. Editing on after going back drops the steps that could have been redone.
TEST_P(HistoryRandomSequence, UndoAndRedoReturnEveryState) {
    const unsigned seed = GetParam();
    std::mt19937 rng(seed);
    RioModel model;
    test::MirrorTree tree(model);
    model.SetListener(&tree);
    test::RandomEditor editor(model, rng);
    ConfigHistory history(model, 1000);

    std::vector<std::unique_ptr<RioModel>> states;
    std::vector<std::string> names;
    states.push_back(std::make_unique<RioModel>(model));
    for (int step = 0; step < 400; ++step) {
        const std::string op = editor.Step();
        const bool changed = !test::SameConfiguration(model, *states.back());
        ASSERT_EQ(changed, history.Record(op, model)) << "step " << step << " " << op;
        if (!changed) continue;
        states.push_back(std::make_unique<RioModel>(model));
        names.push_back(op);
    }
    ASSERT_GT(states.size(), 100u) << "seed " << seed << ": too few edits changed the configuration";
    ASSERT_EQ(names.size(), history.StepCount());

    auto expectState = [&](size_t k, const char* how) {
        ASSERT_TRUE(test::SameConfiguration(model, *states[k])) << how << " to state " << k;
        ASSERT_TRUE(SameTree(tree.Items(), ListTree(model))) << how << " to state " << k;
        ASSERT_EQ(std::nullopt, CheckEditedModel(model)) << how << " to state " << k;
    };
    for (size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_EQ(names[k - 1], history.UndoText());
        ASSERT_TRUE(history.Undo(model));
        expectState(k - 1, "undo");
    }
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Undo(model));
    for (size_t k = 1; k < states.size(); ++k) {
        ASSERT_EQ(names[k - 1], history.RedoText());
        ASSERT_TRUE(history.Redo(model));
        expectState(k, "redo");
    }
    EXPECT_FALSE(history.CanRedo());

    // Back to the middle, then edit on from there.
    const size_t middle = states.size() / 2;
    while (history.StepCount() > 0 && history.CanUndo() && !test::SameConfiguration(model, *states[middle]))
        history.Undo(model);
    const RioModel atMiddle = model;
    bool recorded = false;
    for (int step = 0; step < 50 && !recorded; ++step) recorded = history.Record(editor.Step(), model);
    ASSERT_TRUE(recorded);
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.Undo(model));
    EXPECT_TRUE(test::SameConfiguration(model, atMiddle));
    EXPECT_EQ(std::nullopt, CheckEditedModel(model));
}

INSTANTIATE_TEST_SUITE_P(Seeds, HistoryRandomSequence, testing::Values(1u, 7u, 20261216u));

// A command that was cancelled, or that changed only what is not configuration, leaves no step.
TEST(ConfigHistoryTest, UnchangedConfigurationRecordsNothing) {
    RioModel model;
    ConfigHistory history(model);
    EXPECT_FALSE(history.Record("Delete Partial Rack", model));
    model.SelItem = ItemTag(ItemKind::Rack, 3);
    model.HeardRackTbl[4] = 0x83;
    model.GlobalDiag[60] = 1;
    EXPECT_FALSE(history.Record("Export Scanner Configuration File", model));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ("", history.UndoText());
    EXPECT_EQ("", history.RedoText());
}

// Undo restores the configuration into the model it is given: its listener, selection and what it
// read from the module stay; the listener is told to rebuild the tree; the summaries are refreshed.
TEST(ConfigHistoryTest, UndoKeepsListenerSelectionAndModuleTables) {
    RioModel model;
    test::CountingListener listener;
    model.SetListener(&listener);
    ConfigHistory history(model);
    ASSERT_EQ(std::nullopt, AddRack(model, 5, 0, 3, true));
    model.ClxOutMark(10, 4, 0);
    model.Cfg.ActInpMapTbl[5] = {4, 0};
    model.RecomputeClxSummaries();
    ASSERT_TRUE(history.Record("Add Rack", model));
    ASSERT_EQ(4, model.ClxOutHighBlock);

    model.SelItem = ItemTag(ItemKind::Rack, 5);
    model.HeardRackTbl[20] = 0xC3;
    model.BtDiagTbl[7][0] = 9;
    const int rebuilds = listener.rebuilds;
    ASSERT_TRUE(history.Undo(model));
    EXPECT_EQ(&listener, &model.Listener());
    EXPECT_EQ(rebuilds + 1, listener.rebuilds);
    EXPECT_EQ(ItemTag(ItemKind::Rack, 5), model.SelItem);
    EXPECT_EQ(0xC3, model.HeardRackTbl[20]);
    EXPECT_EQ(9, model.BtDiagTbl[7][0]);
    EXPECT_EQ(0, model.RackGrpMask[5]);
    EXPECT_EQ(0, model.ClxOutHighBlock);
    ASSERT_TRUE(history.Redo(model));
    EXPECT_EQ(4, model.ClxOutHighBlock);
    EXPECT_EQ(0xFF, model.RackActMask[5]);
}

// The modified flag follows the saved point: back at it the configuration is unmodified again; once
// the saved state is replaced by a new line of edits, or forgotten past the depth, never again.
TEST(ConfigHistoryTest, SavedPointFollowsUndoAndRedo) {
    RioModel model;
    ConfigHistory history(model, 3);
    EXPECT_TRUE(history.IsSaved());
    auto edit = [&](int rack) {
        EXPECT_EQ(std::nullopt, AddRack(model, rack, 0, 3, false));
        EXPECT_TRUE(history.Record("Add Rack", model));
    };
    edit(1);
    EXPECT_FALSE(history.IsSaved());
    edit(2);
    history.SetSaved();
    EXPECT_TRUE(history.IsSaved());
    history.Undo(model);
    EXPECT_FALSE(history.IsSaved());
    history.Redo(model);
    EXPECT_TRUE(history.IsSaved());

    history.Undo(model);
    edit(3);  // replaces the saved state
    EXPECT_FALSE(history.IsSaved());
    history.Undo(model);
    EXPECT_FALSE(history.IsSaved());
    history.Redo(model);

    history.SetSaved();
    edit(4);
    edit(5);
    edit(6);  // depth 3: the saved state is the oldest kept
    history.Undo(model);
    history.Undo(model);
    history.Undo(model);
    EXPECT_TRUE(history.IsSaved());
    EXPECT_FALSE(history.CanUndo());
    while (history.Redo(model)) {
    }
    edit(7);  // the saved state falls out of the history
    while (history.Undo(model)) EXPECT_FALSE(history.IsSaved());

    history.Clear(model);
    EXPECT_TRUE(history.IsSaved());
    EXPECT_EQ(0u, history.StepCount());
}

// At the default depth the last 100 steps of the largest configuration are kept and can be undone.
TEST(ConfigHistoryTest, KeepsTheLastHundredStepsOfTheLargestConfiguration) {
    RioModel model;
    test::LargestModel(model);
    ConfigHistory history(model);
    std::vector<RioModel> states;
    for (int step = 0; step < 150; ++step) {
        if (step % 2 == 0)
            model.Cfg.VeltName[0] = static_cast<char>('A' + step % 26);
        else
            ClearRackMappings(model, step % kRackCount);
        if (history.Record(step % 2 == 0 ? "Properties" : "Clear Rack Mappings", model))
            states.push_back(model);
    }
    ASSERT_GT(states.size(), kHistoryDepth + 1);
    EXPECT_EQ(kHistoryDepth, history.StepCount());
    int undone = 0;
    while (history.Undo(model)) ++undone;
    EXPECT_EQ(static_cast<int>(kHistoryDepth), undone);
    EXPECT_TRUE(test::SameConfiguration(model, states[states.size() - 1 - kHistoryDepth]));
    RecordProperty("HistoryBytes", std::to_string(history.MemoryBytes()));
}

}  // namespace
}  // namespace velt
