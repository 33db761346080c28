/*
 * Drives the manual mapping commands for racks and BT modules through a scripted dialog, and
 * checks the form shown, the entries stored and the calls sent to the listener. A command takes
 * its item from the model's SelItem, so the fixed cases that open a dialog go through RunRack or
 * RunBt, which set the tag and hand the dialog to a handler. The handler's result ends the dialog:
 * that of OnOk for OK, false for Cancel. Map entries and occupancy tables have to change together,
 * so a consistency check follows each such run. The last test repeats this with random plants,
 * selections and endings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "commands/DialogCommands.h"
#include "dialogs/CMapDlg.h"
#include "model/ConsistencyCheck.h"
#include "model/ItemTag.h"
#include "model/RackEditing.h"
#include "support/BtModuleEdit.h"
#include "support/CountingListener.h"
#include "support/ModelCompare.h"
#include "support/ModelSamples.h"
#include "support/RecordingListener.h"
#include "support/ScriptedHost.h"

namespace velt {
namespace {

using Calls = std::vector<std::string>;

// The index is rack * 16 + group * 2 + slot: 5 * 16 + 1 * 2 + 1 = 83, the number in the label call
// expected further down.
constexpr int kMonBt = BtModIndex(5, 1, 1);  // monitored group of rack 5
// 5 * 16 + 6 * 2 + 0 = 92. As the group is active, the module's BTR entry belongs to the output
// side.
constexpr int kActBt = BtModIndex(5, 6, 0);  // active group of rack 5

// Compares Cfg byte by byte, and both occupancy tables. SelItem and the listener are left out, so
// a copy taken before Run sets them can still match.
bool SameModel(const RioModel& a, const RioModel& b) {
    return std::memcmp(&a.Cfg, &b.Cfg, sizeof a.Cfg) == 0 && a.ClxInpUse == b.ClxInpUse &&
           a.ClxOutUse == b.ClxOutUse;
}

// Rack 5 has both modes and so uses all three columns; rack 9 has no active group, which greys the
// right one. The two BT modules lie on either side of the mode split in rack 5. Nothing is mapped
// yet when a test body starts.
class ManualMap : public ::testing::Test {
  protected:
    void SetUp() override {
        // AddRack's result tests true on failure. A quarter covers two groups, so quarters 0-1 are
        // groups 0-3.
        ASSERT_FALSE(AddRack(model, 5, 0, 1, false));  // groups 0-3 monitored
        ASSERT_FALSE(AddRack(model, 5, 2, 3, true));   // groups 4-7 active
        ASSERT_FALSE(AddRack(model, 9, 0, 3, false));  // monitored only
        // The last two arguments are the BTR and the BTW length, here 6 and 64. The form asks for
        // two words more each, 8 and 66.
        test::StoreBtModule(model, kMonBt, "A", 6, 64);
        test::StoreBtModule(model, kActBt, "B", 20, 1);
    }
    // Runs a command with a dialog handler; the handler sees the state while the dialog is open.
    void Run(void (*command)(RioModel&, Host&), uint32_t tag, const std::function<bool(CMapDlg&)>& handler) {
        // Tag and listener must be in place before the command runs. rec is not cleared here, so a
        // test that runs twice and compares the calls has to clear it in between.
        model.SelItem = tag;
        model.SetListener(&rec);
        // The cast to a reference throws if the command opens some other dialog, which fails the
        // test.
        host.ExpectDialog([&](DialogState& state) { return handler(dynamic_cast<CMapDlg&>(state)); });
        command(model, host);
        EXPECT_TRUE(host.Done());
        // The check yields a message when the model is inconsistent. The dereference is evaluated
        // only if the expectation fails, so an empty result is not touched.
        EXPECT_FALSE(CheckEditedModel(model)) << *CheckEditedModel(model);
    }
    void RunRack(int r, const std::function<bool(CMapDlg&)>& handler) {
        Run(&MapRackManually, ItemTag(ItemKind::Rack, r), handler);
    }
    void RunBt(int i, const std::function<bool(CMapDlg&)>& handler) {
        Run(&MapBtModuleManually, ItemTag(ItemKind::ModuleSlot, i), handler);
    }
    bool Ok(CMapDlg& d) { return d.OnOk(host); }

    RioModel model;
    test::RecordingListener rec;
    test::ScriptedHost host;
};

TEST_F(ManualMap, RackFormOpensWithItsColumnsAndMapsAnUnmappedRack) {
    RunRack(5, [&](CMapDlg& d) {
        EXPECT_EQ("Map Rack 05 Manually", d.Caption());
        const char* titles[] = {"MonOut/ClxInput", "MonInp/ClxInput", "ActInp/ClxOutput"};
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(titles[c], d.Column(c).Title);
            EXPECT_TRUE(d.Column(c).Enabled);
            EXPECT_EQ(10, d.Column(c).Words);
            EXPECT_EQ(0, d.Column(c).Block);
            EXPECT_EQ(0, d.Column(c).SelectedOffset) << "0-9 of block 0 is free";
        }
        // Left and centre both start on words 0-9 of input block 0, so one has to move: index 10
        // of the free list is words 10-19. The right column can stay at 0 because it maps output
        // words.
        d.SelectOffset(CMapDlg::kCenter, 10);
        return Ok(d);
    });
    EXPECT_EQ(0, model.Cfg.MonOutMapTbl[5].Block);
    EXPECT_EQ(0, model.Cfg.MonOutMapTbl[5].Offset);
    EXPECT_EQ(10, model.Cfg.MonInpMapTbl[5].Offset);
    EXPECT_EQ(0, model.Cfg.ActInpMapTbl[5].Offset);
    EXPECT_EQ((Calls{"MarkModified", "UpdateRackLabel 5", "UpdateRootLabel"}), rec.calls);
}

TEST_F(ManualMap, RackWithoutActiveGroupsHasTheRightColumnGreyedAndUnmapped) {
    RunRack(9, [&](CMapDlg& d) {
        // The caption shows the rack number in octal, so rack 9 reads 11.
        EXPECT_EQ("Map Rack 11 Manually", d.Caption());
        EXPECT_TRUE(d.Column(CMapDlg::kCenter).Enabled);
        EXPECT_FALSE(d.Column(CMapDlg::kRight).Enabled);
        d.SelectOffset(CMapDlg::kCenter, 20);
        return Ok(d);
    });
    EXPECT_TRUE(model.Cfg.MonInpMapTbl[9].IsMapped());
    EXPECT_FALSE(model.Cfg.ActInpMapTbl[9].IsMapped());
    // Both monitored entries take input words, so no output word may be marked.
    for (uint8_t u : model.ClxOutUse) ASSERT_EQ(0, u);
}

TEST_F(ManualMap, BtFormAssignsTheBtrEntryOnItsGroupsSide) {
    RunBt(kMonBt, [&](CMapDlg& d) {
        EXPECT_EQ("Map BT Module R05 G1 S1 Manually", d.Caption());
        EXPECT_EQ("MonBTW/ClxInput", d.Column(CMapDlg::kLeft).Title);
        EXPECT_EQ(66, d.Column(CMapDlg::kLeft).Words);
        // 183 possible starts, 0 to 182, for 66 words: the last place ends at the end of a free
        // block of 182 + 66 = 248 words.
        EXPECT_EQ(183u, d.Column(CMapDlg::kLeft).FreeOffsetList.size());
        EXPECT_TRUE(d.Column(CMapDlg::kCenter).Enabled);
        EXPECT_EQ("MonBTR/ClxInput", d.Column(CMapDlg::kCenter).Title);
        EXPECT_EQ(8, d.Column(CMapDlg::kCenter).Words);
        EXPECT_FALSE(d.Column(CMapDlg::kRight).Enabled);
        d.SelectOffset(CMapDlg::kCenter, 66);  // 66-73, right after the BTW words 0-65
        return Ok(d);
    });
    EXPECT_EQ(0, model.Cfg.BtwMapTbl[kMonBt].Offset);
    EXPECT_EQ(66, model.Cfg.BtrMapTbl[kMonBt].Offset);
    EXPECT_EQ((Calls{"MarkModified", "UpdateModuleLabel 83", "UpdateRootLabel"}), rec.calls);

    // The recorder keeps adding, so the first module's calls have to go before the second run is
    // compared.
    rec.calls.clear();
    RunBt(kActBt, [&](CMapDlg& d) {
        EXPECT_EQ("Map BT Module R05 G6 S0 Manually", d.Caption());
        EXPECT_EQ(3, d.Column(CMapDlg::kLeft).Words);
        // No place is selected although the words after 73 are free, and OK stays disabled until
        // the user picks one.
        EXPECT_EQ(-1, d.Column(CMapDlg::kLeft).SelectedOffset) << "words 0-73 of input block 0 are used";
        EXPECT_FALSE(d.OkEnabled());
        EXPECT_FALSE(d.Column(CMapDlg::kCenter).Enabled);
        EXPECT_TRUE(d.Column(CMapDlg::kRight).Enabled);
        EXPECT_EQ("ActBTR/ClxOutput", d.Column(CMapDlg::kRight).Title);
        EXPECT_EQ(22, d.Column(CMapDlg::kRight).Words);
        // Switching to the empty block 1 selects a place by itself: no SelectOffset follows for
        // this column, yet OK is accepted.
        d.SelectBlock(CMapDlg::kLeft, 1);
        d.SelectBlock(CMapDlg::kRight, 4);
        d.SelectOffset(CMapDlg::kRight, 100);
        return Ok(d);
    });
    EXPECT_EQ(1, model.Cfg.BtwMapTbl[kActBt].Block);
    EXPECT_EQ(4, model.Cfg.BtrMapTbl[kActBt].Block);
    EXPECT_EQ(100, model.Cfg.BtrMapTbl[kActBt].Offset);
    // 22 words from 100 end at 121. That last word must be marked on the output side and stay free
    // at the same position on the input side.
    EXPECT_EQ(1, model.ClxOutUse[4 * kBlockWords + 121]);
    EXPECT_EQ(0, model.ClxInpUse[4 * kBlockWords + 121]);
    EXPECT_EQ((Calls{"MarkModified", "UpdateModuleLabel 92", "UpdateRootLabel"}), rec.calls);
}

TEST_F(ManualMap, MappedEntriesFindTheirOwnPlacesAndOkWithoutChangeDoesNotMarkModified) {
    auto& e = model.Cfg.MonOutMapTbl[5];
    // Input block 3 gets 17-26 for MonOut and 27-36 for MonInp, side by side. The bool selects the
    // side: false for input, true for output.
    ASSERT_TRUE(test::TryMap(model, e, false, 10, 3, 17));
    ASSERT_TRUE(test::TryMap(model, model.Cfg.MonInpMapTbl[5], false, 10, 3, 27));
    ASSERT_TRUE(test::TryMap(model, model.Cfg.ActInpMapTbl[5], true, 10, 0, 0));
    const RioModel before = model;
    RunRack(5, [&](CMapDlg& d) {
        EXPECT_EQ(3, d.Column(CMapDlg::kLeft).Block);
        // SelectedOffset is an index into the list of free places, not a word number, so the text
        // at that index tells which words it stands for.
        EXPECT_EQ("17-26", d.OffsetTexts(CMapDlg::kLeft)[static_cast<size_t>(d.Column(0).SelectedOffset)]);
        EXPECT_EQ("27-36", d.OffsetTexts(CMapDlg::kCenter)[static_cast<size_t>(d.Column(1).SelectedOffset)]);
        // 20 words from 17 span both entries, 17-36.
        EXPECT_TRUE(model.ClxInpIsFree(20, 3, 17))
            << "the rack's own words are free while the dialog is open";
        return Ok(d);
    });
    EXPECT_TRUE(SameModel(before, model));
    EXPECT_EQ((Calls{"UpdateRackLabel 5", "UpdateRootLabel"}), rec.calls);
}

TEST_F(ManualMap, CancelAfterChangesRestoresEveryEntryAndWord) {
    ASSERT_TRUE(test::TryMap(model, model.Cfg.BtwMapTbl[kMonBt], false, 66, 1, 100));
    ASSERT_TRUE(test::TryMap(model, model.Cfg.BtrMapTbl[kMonBt], false, 8, 1, 0));
    // The first module is mapped and the second is not, so Cancel is tried with places to give
    // back and with none. For kActBt the centre column is greyed, and a choice made there must
    // leave no trace either.
    for (int i : {kMonBt, kActBt}) {
        const RioModel before = model;
        rec.calls.clear();
        RunBt(i, [&](CMapDlg& d) {
            d.SelectBlock(CMapDlg::kLeft, 7);
            d.SelectOffset(CMapDlg::kLeft, 3);
            d.SelectBlock(CMapDlg::kCenter, 7);
            return false;
        });
        EXPECT_TRUE(SameModel(before, model)) << i;
        EXPECT_TRUE(rec.calls.empty());
    }
}

TEST_F(ManualMap, RefusedOverlapThenCorrectedIsStored) {
    RunRack(5, [&](CMapDlg& d) {
        d.SelectBlock(CMapDlg::kLeft, 2);
        d.SelectBlock(CMapDlg::kCenter, 2);
        d.SelectOffset(CMapDlg::kCenter, 5);
        // Left holds 0-9 and centre 5-14 of the same block, so they share words 5-9. The refused
        // OnOk leaves the dialog usable, and with the centre at 10-19 the second try passes.
        host.Expect("Manual Map Error", MsgAnswer::Ok);
        EXPECT_FALSE(Ok(d));
        d.SelectOffset(CMapDlg::kCenter, 10);
        return Ok(d);
    });
    EXPECT_EQ(10, model.Cfg.MonInpMapTbl[5].Offset);
    EXPECT_EQ(2, model.Cfg.MonInpMapTbl[5].Block);
}

TEST_F(ManualMap, OkWithoutAcceptedPlacesIsTakenAsCancel) {
    const RioModel before = model;
    RunRack(5, [](CMapDlg&) { return true; });  // a front end that closed without OnOk
    EXPECT_TRUE(SameModel(before, model));
}

TEST_F(ManualMap, StaleOrForeignSelectionDoesNothing) {
    const RioModel before = model;
    model.SetListener(&rec);
    // Rack 20 and module 5 were not set up. Partial rack 20 does exist, as rack 5 quarter 0 (5 * 4
    // + 0), but it is the wrong kind of item for both commands.
    for (uint32_t tag : {ItemTag(ItemKind::Rack, 20), ItemTag(ItemKind::ModuleSlot, 5),
                         ItemTag(ItemKind::PartialRack, 20)}) {
        model.SelItem = tag;
        MapRackManually(model, host);
        MapBtModuleManually(model, host);
    }
    EXPECT_TRUE(host.asked.empty());
    EXPECT_TRUE(test::SameConfiguration(before, model));
    EXPECT_EQ(Calls{}, rec.calls);
}

// Random selections in random dialogs on random plants, ended by OK or Cancel: the occupancy always
// matches the maps again, Cancel leaves the model as it was, and only a real change marks it modified.
TEST_F(ManualMap, RandomSelectionSequencesKeepTheOccupancyConsistent) {
    // The fixed seed lets a failing run be repeated with the same standard library; another
    // library's distributions may give other numbers.
    std::mt19937 rng(1234);
    // Gives 0 to n - 1. n must be at least 1, because a distribution with its upper bound below
    // the lower one is undefined.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int plant = 0; plant < 12; ++plant) {
        test::RandomValidModel(model, rng);
        // The rounds share one plant, so a later round starts from the places that earlier ones
        // stored.
        for (int round = 0; round < 40; ++round) {
            std::vector<uint32_t> items;
            for (int r = 0; r < kRackCount; ++r)
                if (model.RackGrpMask[static_cast<size_t>(r)] != 0)
                    items.push_back(ItemTag(ItemKind::Rack, r));
            for (int i = 0; i < kBtModCount; ++i)
                if (model.BtMod(i).IsDefined()) items.push_back(ItemTag(ItemKind::ModuleSlot, i));
            if (items.empty()) break;
            const uint32_t tag = items[static_cast<size_t>(pick(static_cast<int>(items.size())))];
            const RioModel before = model;
            bool pressedOk = false;
            test::CountingListener marks;
            model.SetListener(&marks);
            model.SelItem = tag;
            host.ExpectDialog([&](DialogState& state) {
                auto& d = dynamic_cast<CMapDlg&>(state);
                // 0 to 7 steps, so a dialog may also end untouched. The column may be a greyed
                // one.
                for (int step = pick(8); step > 0; --step) {
                    const int col = pick(3);
                    if (pick(3) == 0) {
                        d.SelectBlock(col, pick(kBlockCount));
                    } else {
                        // A block without room gives an empty list. pick(0) is not allowed, so -1
                        // is passed for no selection.
                        const int n = static_cast<int>(d.Column(col).FreeOffsetList.size());
                        d.SelectOffset(col, n == 0 ? -1 : pick(n));
                    }
                }
                if (pick(3) == 0 || !d.OkEnabled()) return false;
                // An overlap brings up the error box and a good choice does not, so the answer
                // waits in a host of its own. Done() is not asked of that host, so an answer left
                // over does not count.
                test::ScriptedHost answers;
                answers.Expect("Manual Map Error", MsgAnswer::Ok);
                // A refused OK returns false and ends the dialog just as Cancel does, so the model
                // must then be unchanged too.
                pressedOk = d.OnOk(answers);
                return pressedOk;
            });
            if (TagKind(tag) == ItemKind::Rack)
                MapRackManually(model, host);
            else
                MapBtModuleManually(model, host);
            ASSERT_FALSE(CheckEditedModel(model)) << *CheckEditedModel(model);
            const bool same = std::memcmp(&before.Cfg, &model.Cfg, sizeof before.Cfg) == 0;
            if (!pressedOk) {
                EXPECT_TRUE(same && SameModel(before, model));
            }
            // OK with the places that were already stored is no change and gives 0 marks; moving
            // several columns at once still gives 1.
            EXPECT_EQ(same ? 0 : 1, marks.modified);
            model.SetListener(nullptr);  // marks ends with this round
        }
    }
}

}  // namespace
}  // namespace velt
