/*
 * Checks the commands that add, resize, delete and unmap racks and BT modules. A test builds its
 * plant with Rack and Bt, maps it with AutoMap where places matter, selects an item and calls
 * Watch; then it scripts the dialog or message box and runs the command. Results are read from
 * three sides: the configuration and its maps, the questions asked, and the order of the calls
 * that keep the tree in step. The teardown then checks that the script was used up and the model
 * is consistent. Parameterized suites cover proposals, resizes, deletions, refused confirmations
 * and stale selections.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "commands/RackCommands.h"
#include "dialogs/CAddRackDlg.h"
#include "model/AutoMap.h"
#include "model/ConsistencyCheck.h"
#include "model/ItemTag.h"
#include "model/RackEditing.h"
#include "support/BtModuleEdit.h"
#include "support/ModelCompare.h"
#include "support/RecordingListener.h"
#include "support/ScriptedHost.h"

namespace velt {
namespace {

using Calls = std::vector<std::string>;

class RackCommands : public ::testing::Test {
  protected:
    // A failed assertion in a helper leaves just the helper, so the test body would go on with an
    // incomplete plant.
    void Rack(int rack, int qs, int qe, bool active) { ASSERT_FALSE(AddRack(model, rack, qs, qe, active)); }
    // The BTR length comes before the BTW length. A mapped entry takes two words more than its
    // length.
    void Bt(int m, uint8_t btr, uint8_t btw) { test::StoreBtModule(model, m, "Mod", btr, btw); }
    void Select(ItemKind kind, int index) { model.SelItem = ItemTag(kind, index); }
    // Starts recording after the setup, so only the command's own reports are seen.
    void Watch() {
        model.SetListener(&rec);
        before = model;
    }
    // The dialog handler that picks quarters and presses OK, as the user would.
    void ChooseInDialog(int rack, int qs, int qe, CAddRackDlg::Mode mode) {
        // The command calls the handler after ChooseInDialog has returned, so the arguments are
        // captured by value; references to them would dangle.
        host.ExpectDialog([=, this](DialogState& state) {
            auto& dlg = dynamic_cast<CAddRackDlg&>(state);
            // Taken before the first selection, so it shows the state in which the command opened
            // the dialog.
            opened = {dlg.Rack(),         dlg.StartQtr(),    dlg.EndQtr(),
                      dlg.SelectedMode(), dlg.RackEnabled(), dlg.ModeEnabled()};
            dlg.SelectRack(rack);
            dlg.SelectStartQtr(qs);
            dlg.SelectEndQtr(qe);
            dlg.SelectMode(mode);
            return dlg.OnOk(host);
        });
    }
    void ExpectOnlyQuestion(const std::string& text, const std::string& caption, MsgButtons buttons,
                            MsgIcon icon) {
        // Leaves the helper when the count is wrong, since the lines below read asked[0].
        ASSERT_EQ(1u, host.asked.size());
        EXPECT_EQ(text, host.asked[0].Text);
        EXPECT_EQ(caption, host.asked[0].Caption);
        EXPECT_EQ(buttons, host.asked[0].Buttons);
        EXPECT_EQ(icon, host.asked[0].Icon);
    }
    void TearDown() override {
        // An expected dialog or box that did not come up fails the test here, even if the body did
        // not look for it.
        EXPECT_TRUE(host.Done());
        EXPECT_FALSE(CheckEditedModel(model));
    }

    // -1 is neither a rack nor a quarter, so a handler that did not run shows up in the
    // comparisons.
    struct Opened {
        int Rack = -1, Start = -1, End = -1;
        CAddRackDlg::Mode Mode = CAddRackDlg::kMonitor;
        bool RackEnabled = false, ModeEnabled = false;
    };

    RioModel model;
    RioModel before;
    test::RecordingListener rec;
    test::ScriptedHost host;
    Opened opened;
};

TEST_F(RackCommands, AddRackOpensWithRackZeroFirstQuarterAndAddsTheChoice) {
    Watch();
    ChooseInDialog(5, 1, 2, CAddRackDlg::kActive);
    OnAddRack(model, host);
    EXPECT_EQ(0, opened.Rack);
    EXPECT_EQ(0, opened.Start);
    EXPECT_EQ(0, opened.End);
    EXPECT_EQ(CAddRackDlg::kMonitor, opened.Mode);
    EXPECT_TRUE(opened.RackEnabled);
    EXPECT_TRUE(opened.ModeEnabled);
    // The index is rack * 4 + first quarter, 5 * 4 + 1 = 21. The byte is 0x80 for a defined
    // partial rack, plus 0x40 for active, plus the last quarter: 0x80 + 0x40 + 2 = 0xC2.
    EXPECT_EQ(0xC2, model.Cfg.RackTbl[21]);
    // Quarters 1-2 are groups 2-5, one bit per group: bits 2 to 5 give 0x3C.
    EXPECT_EQ(0x3C, model.RackActMask[5]);
    EXPECT_EQ((Calls{"MarkModified", "InsertPartialRackItem 21"}), rec.calls);
}

TEST_F(RackCommands, AddRackOverlapIsReportedAndChangesNothing) {
    Rack(0, 0, 3, false);
    Watch();
    // Quarter 2 already belongs to the partial rack that covers 0-3.
    ChooseInDialog(0, 2, 2, CAddRackDlg::kMonitor);
    host.Expect("Add Rack Error", MsgAnswer::Ok);
    OnAddRack(model, host);
    ExpectOnlyQuestion("AddRack: Rack Overlaps existing Rack", "Add Rack Error", MsgButtons::Ok,
                       MsgIcon::Error);
    EXPECT_TRUE(test::SameConfiguration(before, model));
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(RackCommands, CancelledDialogChangesNothing) {
    Rack(2, 0, 0, false);
    Select(ItemKind::Rack, 2);
    Watch();
    host.ExpectDialog([](DialogState&) { return false; });
    OnAddPartialRack(model, host);
    host.ExpectDialog([](DialogState&) { return false; });
    OnAddRack(model, host);
    EXPECT_TRUE(test::SameConfiguration(before, model));
    EXPECT_TRUE(rec.calls.empty());
}

// Each pair gives the first and last quarter, both included. proposed is expected as start and as
// end quarter.
struct ProposalCase {
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    std::vector<std::pair<int, int>> quarters;  // partial racks already in the rack
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    int proposed;
};

class AddPartialRackProposal : public RackCommands, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(AddPartialRackProposal, ProposesTheFirstFreeQuarterWithTheRackFixed) {
    for (auto [qs, qe] : GetParam().quarters) Rack(7, qs, qe, false);
    Select(ItemKind::Rack, 7);
    Watch();
    // Returning false cancels the dialog, so the suite looks at the proposal and adds nothing.
    host.ExpectDialog([](DialogState& state) {  // GetParam is static
        auto& dlg = dynamic_cast<CAddRackDlg&>(state);
        EXPECT_EQ(7, dlg.Rack());
        EXPECT_EQ(GetParam().proposed, dlg.StartQtr());
        EXPECT_EQ(GetParam().proposed, dlg.EndQtr());
        EXPECT_EQ(CAddRackDlg::kMonitor, dlg.SelectedMode());
        EXPECT_FALSE(dlg.RackEnabled());
        EXPECT_TRUE(dlg.ModeEnabled());
        return false;
    });
    OnAddPartialRack(model, host);
}

// With quarters 0 and 2 taken, the gap at 1 comes before 3. With 0-2 taken the proposal is 3, and
// it is 3 as well when no quarter is free, whether one partial rack fills the rack or four do.
INSTANTIATE_TEST_SUITE_P(Cases, AddPartialRackProposal,
                         ::testing::Values(ProposalCase{{{1, 1}}, 0}, ProposalCase{{{0, 0}}, 1},
                                           ProposalCase{{{0, 1}}, 2}, ProposalCase{{{0, 0}, {2, 2}}, 1},
                                           ProposalCase{{{0, 2}}, 3},
                                           ProposalCase{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 3},
                                           ProposalCase{{{0, 3}}, 3}));

TEST_F(RackCommands, AddPartialRackAddsBesideTheExistingOne) {
    Rack(7, 0, 1, false);
    Select(ItemKind::Rack, 7);
    Watch();
    ChooseInDialog(0, 2, 3, CAddRackDlg::kActive);  // the rack list is fixed: the chosen rack stays 7
    OnAddPartialRack(model, host);
    // 7 * 4 + 2 = 30, and 0x80 + 0x40 + 3 = 0xC3. Index 28, for rack 0, would be wrong even though
    // the handler asked for that rack.
    EXPECT_EQ(0xC3, model.Cfg.RackTbl[30]);
    // Groups 0-3 come from the first partial rack and 4-7 from the new one, 0x0F + 0xF0. The new
    // one alone is active, hence 0xF0 below.
    EXPECT_EQ(0xFF, model.RackGrpMask[7]);
    EXPECT_EQ(0xF0, model.RackActMask[7]);
}

// Resizing: each case starts from a partial rack with BT modules at the given groups (slot 0), mapped.
struct ResizeCase {
    // Also used as the suffix of the generated test name, so it has to be unique in the suite and
    // made of letters and digits.
    const char* name;
    // Lets the framework print the name in a failure message instead of the raw bytes of the case.
    friend void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }
    // First and last quarter before the resize; qs1 and qe1 are those asked for in the dialog.
    int qs0, qe0;
    bool active;
    std::vector<int> groups;
    int qs1, qe1;
    // True when one of the groups falls outside the new quarters and so has to be confirmed.
    bool warns;
    // The part of groups that lies in both the old and the new quarters.
    std::vector<int> keptGroups;
    // The mode bit comes from the old partial rack and the low bits from qe1.
    uint8_t newByteAtQs1;
};

class ResizePartialRack : public RackCommands, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizePartialRack, DropsOnlyTheModulesLeftOutsideAfterTheWarning) {
    const ResizeCase& c = GetParam();
    const int r = 6;
    Rack(r, c.qs0, c.qe0, c.active);
    for (int g : c.groups) Bt(BtModIndex(r, g, 0), 10, 6);
    // Maps everything first, so the test can tell a kept place from a released one.
    ASSERT_FALSE(AutoMap(model));
    Select(ItemKind::PartialRack, r * 4 + c.qs0);
    Watch();
    // Chooses the opposite mode. The mode list is fixed in this dialog, so the choice must not
    // count: ShrinkActive picks monitor and still expects 0xC0.
    ChooseInDialog(r, c.qs1, c.qe1, c.active ? CAddRackDlg::kMonitor : CAddRackDlg::kActive);
    if (c.warns) host.Expect("Resize Rack Warning", MsgAnswer::Yes);
    OnResizePartialRack(model, host);

    EXPECT_EQ(r, opened.Rack);
    EXPECT_EQ(c.qs0, opened.Start);
    EXPECT_EQ(c.qe0, opened.End);
    EXPECT_EQ(c.active ? CAddRackDlg::kActive : CAddRackDlg::kMonitor, opened.Mode);
    EXPECT_FALSE(opened.RackEnabled);
    EXPECT_FALSE(opened.ModeEnabled);
    if (c.warns)
        ExpectOnlyQuestion(
            "One or more Block Transfer Modules will be deleted if this resize operation is performed.\n"
            "Are you sure you want to resize this rack?",
            "Resize Rack Warning", MsgButtons::YesNo, MsgIcon::Warning);
    else
        EXPECT_TRUE(host.asked.empty());

    EXPECT_EQ(c.newByteAtQs1, model.Cfg.RackTbl[static_cast<size_t>(r * 4 + c.qs1)]) << c.name;
    // When the start moves, the old entry must be zero, or the table would describe two partial
    // racks.
    if (c.qs1 != c.qs0) {
        EXPECT_EQ(0, model.Cfg.RackTbl[static_cast<size_t>(r * 4 + c.qs0)]);
    }
    for (int g : c.groups) {
        const int m = BtModIndex(r, g, 0);
        const bool kept = std::find(c.keptGroups.begin(), c.keptGroups.end(), g) != c.keptGroups.end();
        EXPECT_EQ(kept, model.BtMod(m).IsDefined()) << c.name << " group " << g;
        // A kept module keeps its place; a dropped one has released it.
        EXPECT_EQ(kept, model.Cfg.BtwMapTbl[static_cast<size_t>(m)].IsMapped()) << c.name << " group " << g;
        // Holds for the dropped modules too: releasing an entry clears its block and leaves the
        // offset as it was.
        EXPECT_EQ(before.Cfg.BtrMapTbl[static_cast<size_t>(m)].Offset,
                  model.Cfg.BtrMapTbl[static_cast<size_t>(m)].Offset);
    }
    // The rack's own maps stay: the mode is the same.
    EXPECT_TRUE(model.Cfg.MonOutMapTbl[r].IsMapped());
    ASSERT_FALSE(rec.calls.empty());
    // The calls before these two depend on the modules of the case, so just the end of the list is
    // compared.
    EXPECT_EQ("InsertPartialRackItem " + std::to_string(r * 4 + c.qs1), rec.calls[rec.calls.size() - 2]);
    EXPECT_EQ("UpdateRootLabel", rec.calls.back());
}

// ShiftUpKeepsTheSharedQuarter goes from quarters 1-2, groups 2-5, to quarters 2-3, groups 4-7.
// Groups 4 and 5 are in both and stay, 2 and 3 are dropped, and the entry at 6 * 4 + 2 becomes
// 0x80 + 3 = 0x83. ShrinkAwayFromEmptyGroups gives up three quarters without a question, because
// no module is defined in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizePartialRack,
    ::testing::Values(
        ResizeCase{"ShrinkMonitored", 0, 1, false, {0, 2}, 0, 0, true, {0}, 0x80},
        ResizeCase{"ShrinkActive", 0, 1, true, {0, 2}, 0, 0, true, {0}, 0xC0},
        ResizeCase{"ShiftUpKeepsTheSharedQuarter", 1, 2, false, {2, 3, 4, 5}, 2, 3, true, {4, 5}, 0x83},
        ResizeCase{"MoveWithoutSharedGroupsDropsAll", 0, 0, true, {0, 1}, 2, 3, true, {}, 0xC3},
        ResizeCase{"GrowWithoutModulesToDrop", 1, 1, false, {2, 3}, 0, 3, false, {2, 3}, 0x83},
        ResizeCase{"ShrinkAwayFromEmptyGroups", 0, 3, false, {0, 1}, 0, 0, false, {0, 1}, 0x80}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RackCommands, ResizeWarningAnsweredNoChangesNothing) {
    Rack(1, 0, 1, false);
    // Group 2 lies in quarter 1, which the resize to 0-0 gives up, so the warning is due.
    Bt(BtModIndex(1, 2, 1), 4, 4);
    ASSERT_FALSE(AutoMap(model));
    Select(ItemKind::PartialRack, 4);
    Watch();
    ChooseInDialog(1, 0, 0, CAddRackDlg::kMonitor);
    host.Expect("Resize Rack Warning", MsgAnswer::No);
    OnResizePartialRack(model, host);
    EXPECT_TRUE(test::SameConfiguration(before, model));
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(RackCommands, ResizeOntoAnotherPartialRackIsRefused) {
    Rack(1, 0, 1, false);
    Rack(1, 3, 3, true);
    Select(ItemKind::PartialRack, 4);
    Watch();
    // Quarter 3 belongs to the other partial rack. Quarter 1 is the resized rack's own and would
    // not stand in the way.
    ChooseInDialog(1, 1, 3, CAddRackDlg::kMonitor);
    host.Expect("Resize Rack Error", MsgAnswer::Ok);
    OnResizePartialRack(model, host);
    ExpectOnlyQuestion("Cannot resize rack since it would overlap existing racks", "Resize Rack Error",
                       MsgButtons::Ok, MsgIcon::Error);
    EXPECT_TRUE(test::SameConfiguration(before, model));
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(RackCommands, ResizeToTheSameQuartersDoesNothing) {
    Rack(1, 1, 2, false);
    // 1 * 4 + 1: the tag names a partial rack by its first quarter.
    Select(ItemKind::PartialRack, 5);
    Watch();
    ChooseInDialog(1, 1, 2, CAddRackDlg::kMonitor);
    OnResizePartialRack(model, host);
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(RackCommands, ResizeReportsTreeChangesInOrder) {
    Rack(2, 0, 1, false);
    Bt(BtModIndex(2, 0, 1), 1, 1);  // kept
    Bt(BtModIndex(2, 3, 0), 1, 1);  // dropped
    Select(ItemKind::PartialRack, 8);
    Watch();
    ChooseInDialog(2, 0, 0, CAddRackDlg::kMonitor);
    host.Expect("Resize Rack Warning", MsgAnswer::Yes);
    OnResizePartialRack(model, host);
    // Item 33 is removed although its module is kept: the items of both modules go before that of
    // the partial rack, and a single insert for the partial rack follows. The mark falls between
    // removal and insertion.
    EXPECT_EQ((Calls{"DeleteModuleItem 33", "DeleteModuleItem 38", "DeletePartialRackItem 8", "MarkModified",
                     "InsertPartialRackItem 8", "UpdateRootLabel"}),
              rec.calls);
}

struct DeleteCase {
    // Names the generated test as well, under the same rules as in ResizeCase.
    const char* name;
    friend void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }
    std::vector<std::tuple<int, int, bool>> partials;  // quarters and mode in rack 3
    int deleted;                                       // first quarter of the one deleted
    // Whether each of the three rack entries should still be mapped after the deletion.
    bool monInpMapped, actInpMapped, monOutMapped;
    // The call just before the final root label: a label update while the rack still has a partial
    // rack, otherwise the removal of the rack's item.
    const char* lastCall;
};

class DeletePartialRackCmd : public RackCommands, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeletePartialRackCmd, ReleasesTheRackMapsThatLoseTheirLastPartialRack) {
    const DeleteCase& c = GetParam();
    for (auto [qs, qe, act] : c.partials) Rack(3, qs, qe, act);
    // Puts a module into the first group of the partial rack to be deleted: quarter 2 starts at
    // group 4. The module has to go with it.
    Bt(BtModIndex(3, c.deleted * 2, 0), 3, 3);
    ASSERT_FALSE(AutoMap(model));
    Select(ItemKind::PartialRack, 12 + c.deleted);
    Watch();
    host.Expect("Delete Partial Rack", MsgAnswer::Yes);
    OnDeletePartialRack(model, host);
    ExpectOnlyQuestion("The Selected Rack and any BT Modules will be deleted.\nAre you sure?",
                       "Delete Partial Rack", MsgButtons::YesNo, MsgIcon::Warning);
    EXPECT_EQ(0, model.Cfg.RackTbl[static_cast<size_t>(12 + c.deleted)]);
    EXPECT_FALSE(model.BtMod(BtModIndex(3, c.deleted * 2, 0)).IsDefined());
    EXPECT_EQ(c.monInpMapped, model.Cfg.MonInpMapTbl[3].IsMapped()) << c.name;
    EXPECT_EQ(c.actInpMapped, model.Cfg.ActInpMapTbl[3].IsMapped()) << c.name;
    EXPECT_EQ(c.monOutMapped, model.Cfg.MonOutMapTbl[3].IsMapped()) << c.name;
    // Once the whole rack is gone, MonOut's offset is 0xFF as well. Clearing the mappings by
    // command, tested further down, keeps the offset instead.
    if (!c.monOutMapped) {
        EXPECT_EQ(0xFF, model.Cfg.MonOutMapTbl[3].Offset);
    }
    ASSERT_GE(rec.calls.size(), 2u);
    EXPECT_EQ(c.lastCall, rec.calls[rec.calls.size() - 2]);
    EXPECT_EQ("UpdateRootLabel", rec.calls.back());
}

// MonInp lasts as long as a monitored partial rack is left, ActInp as long as an active one is,
// and MonOut as long as there is one of either mode. In LastActive the monitored 0-1 remains, so
// MonInp and MonOut stay and ActInp is released.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeletePartialRackCmd,
    ::testing::Values(
        DeleteCase{"LastActive", {{0, 1, false}, {2, 3, true}}, 2, true, false, true, "UpdateRackLabel 3"},
        DeleteCase{"LastMonitored", {{0, 1, false}, {2, 3, true}}, 0, false, true, true, "UpdateRackLabel 3"},
        DeleteCase{
            "OneOfTwoMonitored", {{0, 1, false}, {2, 3, false}}, 0, true, false, true, "UpdateRackLabel 3"},
        DeleteCase{"LastOfTheRack", {{1, 2, true}}, 1, false, false, false, "DeleteRackItem 3"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RackCommands, DeleteRacksDeletesEveryPartialRackLowestFirst) {
    Rack(4, 0, 1, false);
    Rack(4, 2, 3, true);
    ASSERT_FALSE(AutoMap(model));
    Select(ItemKind::Rack, 4);
    Watch();
    host.Expect("Delete Rack", MsgAnswer::Yes);
    OnDeleteRacks(model, host);
    ExpectOnlyQuestion(
        "All Partial Racks at the Selected Rack and any BT Modules will be deleted.\nAre you sure?",
        "Delete Rack", MsgButtons::YesNo, MsgIcon::Warning);
    // The partial racks go one by one, each with its own mark and root label, after a single
    // question. Number 16 is quarter 0 of rack 4 and 18 is quarter 2. After the first the rack
    // still exists and gets a new label; after the second its item is deleted.
    EXPECT_EQ((Calls{"MarkModified", "DeletePartialRackItem 16", "UpdateRackLabel 4", "UpdateRootLabel",
                     "MarkModified", "DeletePartialRackItem 18", "DeleteRackItem 4", "UpdateRootLabel"}),
              rec.calls);
    // No module was defined, so with the three rack entries released neither side may have a word
    // left over.
    EXPECT_EQ(ClxUseTable{}, model.ClxInpUse);
    EXPECT_EQ(ClxUseTable{}, model.ClxOutUse);
}

TEST_F(RackCommands, DeleteBtModuleOfActiveGroupReleasesBothSides) {
    Rack(0, 0, 3, true);
    // 0 * 16 + 5 * 2 + 1 = 11, in an active group, so BTR takes output words and BTW input words.
    const int m = BtModIndex(0, 5, 1);
    Bt(m, 7, 9);
    ASSERT_FALSE(AutoMap(model));
    // Makes sure the BTR entry was mapped at all; otherwise the counts below would prove nothing
    // about its release.
    ASSERT_EQ(0, model.Cfg.BtrMapTbl[static_cast<size_t>(m)].Block);
    Select(ItemKind::ModuleSlot, m);
    Watch();
    host.Expect("Delete BT Module", MsgAnswer::Yes);
    OnDeleteBtModule(model, host);
    ExpectOnlyQuestion("The selected BT Module will be deleted.\nAre you sure?", "Delete BT Module",
                       MsgButtons::YesNo, MsgIcon::Warning);
    // The whole record has to be zero again, its name included, and not just look undefined.
    const BtModRec empty{};
    EXPECT_EQ(0, std::memcmp(&model.BtMod(m), &empty, sizeof empty));
    // Only the rack entries remain: ActInp (output 0-9) and MonOut (input 0-9).
    EXPECT_EQ(10, std::count(model.ClxOutUse.begin(), model.ClxOutUse.end(), 1));
    EXPECT_EQ(10, std::count(model.ClxInpUse.begin(), model.ClxInpUse.end(), 1));
    // Here the mark comes last, after the labels, while deleting a partial rack marks first. The
    // comparison depends on that order.
    EXPECT_EQ((Calls{"UpdateModuleLabel " + std::to_string(m), "UpdateRootLabel", "MarkModified"}),
              rec.calls);
}

TEST_F(RackCommands, ClearRackMappingsReleasesTheThreeEntriesAndKeepsTheRack) {
    Rack(3, 0, 1, false);
    Rack(3, 2, 3, true);
    Bt(BtModIndex(3, 1, 0), 2, 2);
    ASSERT_FALSE(AutoMap(model));
    const uint8_t monOutOffset = model.Cfg.MonOutMapTbl[3].Offset;
    Select(ItemKind::Rack, 3);
    Watch();
    host.Expect("Clear Rack Map", MsgAnswer::Yes);
    OnClearRackMappings(model, host);
    ExpectOnlyQuestion("All mappings for this Rack will be cleared.\nAre you sure?", "Clear Rack Map",
                       MsgButtons::YesNo, MsgIcon::Warning);
    EXPECT_FALSE(model.Cfg.MonInpMapTbl[3].IsMapped());
    EXPECT_FALSE(model.Cfg.MonOutMapTbl[3].IsMapped());
    EXPECT_FALSE(model.Cfg.ActInpMapTbl[3].IsMapped());
    EXPECT_EQ(monOutOffset, model.Cfg.MonOutMapTbl[3].Offset);  // only the block byte is cleared
    // The rack's modules have entries of their own, and these are not part of the command.
    EXPECT_TRUE(model.Cfg.BtwMapTbl[static_cast<size_t>(BtModIndex(3, 1, 0))].IsMapped());
    // 3 * 4 + 2 = 14, the active partial rack on quarters 2-3: 0x80 + 0x40 + 3.
    EXPECT_EQ(0xC3, model.Cfg.RackTbl[14]);
    EXPECT_EQ((Calls{"UpdateRackLabel 3", "UpdateRootLabel", "MarkModified"}), rec.calls);
}

TEST_F(RackCommands, ClearRackMappingsWithoutMapsStillMarksModified) {
    // AutoMap is not called, so there is nothing to release. The command still asks, refreshes the
    // labels and marks the model.
    Rack(3, 0, 3, false);
    Select(ItemKind::Rack, 3);
    Watch();
    host.Expect("Clear Rack Map", MsgAnswer::Yes);
    OnClearRackMappings(model, host);
    EXPECT_TRUE(test::SameConfiguration(before, model));
    EXPECT_EQ((Calls{"UpdateRackLabel 3", "UpdateRootLabel", "MarkModified"}), rec.calls);
}

TEST_F(RackCommands, ClearBtModuleMappingKeepsTheModule) {
    Rack(0, 0, 3, false);
    // Module 3 is rack 0, group 1, slot 1. The group is monitored, so both its entries take input
    // words, 5 + 2 = 7 each.
    Bt(3, 5, 5);
    ASSERT_FALSE(AutoMap(model));
    Select(ItemKind::ModuleSlot, 3);
    Watch();
    host.Expect("Clear BT Module Map", MsgAnswer::Yes);
    OnClearBtModuleMapping(model, host);
    ExpectOnlyQuestion("All mappings for this BT Module will be cleared.\nAre you sure?",
                       "Clear BT Module Map", MsgButtons::YesNo, MsgIcon::Warning);
    EXPECT_TRUE(model.BtMod(3).IsDefined());
    EXPECT_FALSE(model.Cfg.BtwMapTbl[3].IsMapped());
    EXPECT_FALSE(model.Cfg.BtrMapTbl[3].IsMapped());
    // MonOut and MonInp keep 10 words each; the module's 14 are released.
    EXPECT_EQ(20, std::count(model.ClxInpUse.begin(), model.ClxInpUse.end(), 1));
    EXPECT_EQ((Calls{"UpdateModuleLabel 3", "UpdateRootLabel", "MarkModified"}), rec.calls);
}

// Every confirmation answered No leaves the model and the tree alone.
struct ConfirmCase {
    // Suffix of the generated test name, as in the cases above.
    const char* name;
    friend void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }
    void (*command)(RioModel&, Host&);
    ItemKind kind;
    // Counts in the units of kind: a rack, rack * 4 + quarter for a partial rack, or a module
    // index.
    int index;
    const char* caption;
};

class ConfirmationAnsweredNo : public RackCommands, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmationAnsweredNo, ChangesNothing) {
    // Each case needs its item to exist, or the command would return before asking. Partial rack 4
    // is quarter 0 of rack 1, and module 19 is 1 * 16 + 1 * 2 + 1.
    Rack(1, 0, 1, true);
    Rack(1, 2, 3, false);
    Bt(BtModIndex(1, 1, 1), 4, 4);
    ASSERT_FALSE(AutoMap(model));
    Select(GetParam().kind, GetParam().index);
    Watch();
    host.Expect(GetParam().caption, MsgAnswer::No);
    GetParam().command(model, host);
    // Shows that the command got as far as the question, so the unchanged model is due to the
    // answer.
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ(MsgButtons::YesNo, host.asked[0].Buttons);
    EXPECT_EQ(MsgIcon::Warning, host.asked[0].Icon);
    EXPECT_TRUE(test::SameConfiguration(before, model));
    EXPECT_TRUE(rec.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfirmationAnsweredNo,
                         ::testing::Values(ConfirmCase{"DeletePartialRack", OnDeletePartialRack,
                                                       ItemKind::PartialRack, 4, "Delete Partial Rack"},
                                           ConfirmCase{"DeleteRacks", OnDeleteRacks, ItemKind::Rack, 1,
                                                       "Delete Rack"},
                                           ConfirmCase{"DeleteBtModule", OnDeleteBtModule,
                                                       ItemKind::ModuleSlot, 19, "Delete BT Module"},
                                           ConfirmCase{"ClearRackMappings", OnClearRackMappings,
                                                       ItemKind::Rack, 1, "Clear Rack Map"},
                                           ConfirmCase{"ClearBtModuleMapping", OnClearBtModuleMapping,
                                                       ItemKind::ModuleSlot, 19, "Clear BT Module Map"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A selection that names no such item (stale, another kind, or out of range) does nothing at all.
class StaleSelection : public RackCommands, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(StaleSelection, AsksNothingAndChangesNothing) {
    Rack(1, 0, 1, false);
    Bt(BtModIndex(1, 1, 1), 4, 4);
    model.SelItem = GetParam();
    Watch();
    // One tag goes to all seven commands, so each value is of the wrong kind for some of them. No
    // dialog or answer is scripted, because none of them may get that far.
    for (auto command : {OnAddPartialRack, OnResizePartialRack, OnDeletePartialRack, OnDeleteRacks,
                         OnDeleteBtModule, OnClearRackMappings, OnClearBtModuleMapping})
        command(model, host);
    EXPECT_TRUE(host.asked.empty());
    EXPECT_TRUE(test::SameConfiguration(before, model));
    EXPECT_TRUE(rec.calls.empty());
}

// Some values just miss an existing item: rack 2 was not added, partial rack 6 is quarter 2 of
// rack 1, where quarters 0-1 are in use, and module 18 is slot 0 beside the defined slot 1 at 19.
INSTANTIATE_TEST_SUITE_P(Cases, StaleSelection,
                         ::testing::Values(kRootTag, ItemTag(ItemKind::Rack, 2), 0x020000FFu,
                                           ItemTag(ItemKind::PartialRack, 6), 0x030000FFu,
                                           ItemTag(ItemKind::ModuleSlot, 18), 0x04000FFFu, 0x05000004u, 0u));

}  // namespace
}  // namespace velt
