/*
 * Exercises the state of CAddRackDlg without a window: its list texts, the selections it takes or
 * ignores, and the check made by OnOk. Racks and quarters are passed as zero-based list indexes,
 * not as the numbers shown. A ScriptedHost stands in for the user and records the message box that
 * a refused OnOk raises.
 */
#include <gtest/gtest.h>

#include "dialogs/CAddRackDlg.h"
#include "support/ScriptedHost.h"

namespace velt {
namespace {

TEST(CAddRackDlg, ListsHoldOctalRacksAndGroupNumbers) {
    const auto& racks = CAddRackDlg::RackTexts();
    ASSERT_EQ(63u, racks.size());
    EXPECT_EQ("00", racks[0]);
    EXPECT_EQ("07", racks[7]);
    // Index 8 reads "10" because the texts are octal; the last index, 62 = 7 * 8 + 6, reads "76".
    EXPECT_EQ("10", racks[8]);
    EXPECT_EQ("76", racks[62]);
    // Quarter q starts at group 2q and ends at group 2q + 1, so the same index gives different
    // texts in the two lists.
    EXPECT_EQ((std::vector<std::string>{"0", "2", "4", "6"}), CAddRackDlg::StartTexts());
    EXPECT_EQ((std::vector<std::string>{"1", "3", "5", "7"}), CAddRackDlg::EndTexts());
    EXPECT_STREQ("Add/Resize Rack", CAddRackDlg::kTitle);
}

TEST(CAddRackDlg, OpensWithTheCallersChoiceAndSwitches) {
    CAddRackDlg dlg(9, 1, 2, CAddRackDlg::kActive, false, true);
    EXPECT_EQ(9, dlg.Rack());
    EXPECT_EQ(1, dlg.StartQtr());
    EXPECT_EQ(2, dlg.EndQtr());
    EXPECT_EQ(CAddRackDlg::kActive, dlg.SelectedMode());
    EXPECT_FALSE(dlg.RackEnabled());
    EXPECT_TRUE(dlg.ModeEnabled());
}

TEST(CAddRackDlg, SelectionsOutsideTheListsAreIgnored) {
    // The dialog starts on the last entry of each list, so 63 and 4 are the first indexes past the
    // end. A rejected index leaves the old selection alone instead of being clamped.
    CAddRackDlg dlg(62, 3, 3, CAddRackDlg::kMonitor, true, true);
    dlg.SelectRack(63);
    dlg.SelectRack(-1);
    dlg.SelectStartQtr(4);
    dlg.SelectEndQtr(-1);
    EXPECT_EQ(62, dlg.Rack());
    EXPECT_EQ(3, dlg.StartQtr());
    EXPECT_EQ(3, dlg.EndQtr());
    EXPECT_EQ(CAddRackDlg::kMonitor, dlg.SelectedMode());
}

// The two switches lock the rack and the mode only; the start quarter can still be changed.
TEST(CAddRackDlg, DisabledControlsKeepTheCallersChoice) {
    CAddRackDlg dlg(9, 1, 2, CAddRackDlg::kActive, false, false);
    dlg.SelectRack(3);
    dlg.SelectMode(CAddRackDlg::kMonitor);
    dlg.SelectStartQtr(0);
    EXPECT_EQ(9, dlg.Rack());
    EXPECT_EQ(CAddRackDlg::kActive, dlg.SelectedMode());
    EXPECT_EQ(0, dlg.StartQtr());
}

struct OkCase {
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    int start;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    int end;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    bool accepted;
};

// Start and end are quarter indexes and may be equal: 3 and 3 mean groups 6 to 7. Start 1 with end
// 0 would mean groups 2 to 1 and is refused.
class CAddRackDlgOk : public ::testing::TestWithParam<OkCase> {};

TEST_P(CAddRackDlgOk, RefusesAnEndBeforeTheStart) {
    test::ScriptedHost host;
    CAddRackDlg dlg(0, 0, 0, CAddRackDlg::kMonitor, true, true);
    dlg.SelectStartQtr(GetParam().start);
    dlg.SelectEndQtr(GetParam().end);
    // The answer has to be scripted before OnOk runs, since OnOk asks the host during the call.
    if (!GetParam().accepted) host.Expect("Add Rack", MsgAnswer::Ok);
    EXPECT_EQ(GetParam().accepted, dlg.OnOk(host));
    if (!GetParam().accepted) {
        ASSERT_EQ(1u, host.asked.size());
        EXPECT_EQ("Start group must be less than end group", host.asked[0].Text);
        EXPECT_EQ(MsgButtons::Ok, host.asked[0].Buttons);
        EXPECT_EQ(MsgIcon::Error, host.asked[0].Icon);
    } else {
        EXPECT_TRUE(host.asked.empty());
    }
    EXPECT_TRUE(host.Done());
}

INSTANTIATE_TEST_SUITE_P(Cases, CAddRackDlgOk,
                         ::testing::Values(OkCase{0, 0, true}, OkCase{3, 3, true}, OkCase{0, 3, true},
                                           OkCase{1, 0, false}, OkCase{3, 2, false}));

}  // namespace
}  // namespace velt
