/*
 * Checks the commands that map or clear the whole plant at once. The fixture builds racks and
 * modules without mappings; a test adds what it needs, calls Watch to start recording and take the
 * copy to compare with, and then runs the command. The host script holds the answers to the
 * message boxes. The teardown checks that the script was used up and that maps and occupancy still
 * agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/MapCommands.h"
#include "model/AutoMap.h"
#include "model/ClearAllMaps.h"
#include "model/ConsistencyCheck.h"
#include "model/FindUnmapped.h"
#include "model/RackEditing.h"
#include "support/BtModuleEdit.h"
#include "support/ModelCompare.h"
#include "support/RecordingListener.h"
#include "support/ScriptedHost.h"

namespace velt {
namespace {

using Calls = std::vector<std::string>;

const char* const kRemapText =
    "ALL existing mappings will be cleared and all data will be re-mapped.\nAre you sure?";
const char* const kClearText = "ALL existing mappings will be cleared.\nAre you sure?";

// All three modules lie in monitored groups, and quarters 2-3 of rack 0 are the one active part.
// So a single entry, ActInp of rack 0, needs output words.
class MapCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(AddRack(model, 0, 0, 1, false));
        ASSERT_FALSE(AddRack(model, 0, 2, 3, true));
        ASSERT_FALSE(AddRack(model, 5, 0, 3, false));
        test::StoreBtModule(model, 1, "A", 30, 12);
        test::StoreBtModule(model, 6, "B", 3, 40);
        // 5 * 16 + 9 = 89 is rack 5, group 4, slot 1. Its BTW length is 0.
        test::StoreBtModule(model, 5 * 16 + 9, "C", 64, 0);
    }
    void Watch() {
        model.SetListener(&rec);
        before = model;
    }
    void TearDown() override {
        EXPECT_TRUE(host.Done());
        EXPECT_FALSE(CheckEditedModel(model));
    }

    RioModel model;
    RioModel before;
    test::RecordingListener rec;
    test::ScriptedHost host;
};

TEST_F(MapCommands, AutoMapMapsAndRebuildsTheTree) {
    Watch();
    OnAutoMapAnyUnassigned(model, host);
    EXPECT_TRUE(host.asked.empty());
    EXPECT_EQ(std::nullopt, FindUnmapped(model));
    EXPECT_EQ((Calls{"MarkModified", "RebuildTree"}), rec.calls);
}

TEST_F(MapCommands, AutoMapNeverMovesAMappedEntry) {
    model.Cfg.BtwMapTbl[6] = {9, 200};
    // 40 BTW words and two more make 42, so words 200-241 of block 9 are taken. Entry and
    // occupancy are set together, or the teardown check would fail.
    model.ClxInpMark(42, 9, 200);
    Watch();
    OnAutoMapAnyUnassigned(model, host);
    EXPECT_EQ(9, model.Cfg.BtwMapTbl[6].Block);
    EXPECT_EQ(200, model.Cfg.BtwMapTbl[6].Offset);
}

TEST_F(MapCommands, AutoMapFailureIsShownAndTheLabelsShowWhatWasPlaced) {
    model.ClxOutUse.fill(1);  // as if the output side were taken
    Watch();
    host.Expect("Map All", MsgAnswer::Ok);
    OnAutoMapAnyUnassigned(model, host);
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("Allocate Rack: Unable to map Scheduled Output Address", host.asked[0].Text);
    EXPECT_EQ(MsgButtons::Ok, host.asked[0].Buttons);
    EXPECT_EQ(MsgIcon::Error, host.asked[0].Icon);
    EXPECT_TRUE(model.Cfg.MonInpMapTbl[0].IsMapped());  // placed before the failure, kept
    // After a failure the labels are refreshed in place of a tree rebuild, and the partial result
    // still counts as a modification.
    EXPECT_EQ((Calls{"MarkModified", "UpdateAllLabels"}), rec.calls);
    // ActInp found no place, so no map claims an output word and all zeros is the matching state.
    model.ClxOutUse.fill(0);  // back to what the maps hold, for the teardown check
}

TEST_F(MapCommands, ReMapAllEqualsAutoMapWithoutMappings) {
    ASSERT_FALSE(AutoMap(model));
    // Move an entry by hand so that the old layout differs from a fresh one.
    const MapEntry old = model.Cfg.BtrMapTbl[1];
    // 30 BTR words take 32. Release, new entry and new mark belong together; without one of them
    // the occupancy would no longer match the maps.
    model.ClxInpUnmark(32, old.Block, old.Offset);
    model.Cfg.BtrMapTbl[1] = {7, 3};
    model.ClxInpMark(32, 7, 3);
    // Copied before Watch attaches the recorder, so the work on the copy adds no calls to rec.
    RioModel expected = model;
    ClearAllMaps(expected);
    ASSERT_FALSE(AutoMap(expected));

    Watch();
    host.Expect("Remap All", MsgAnswer::Yes);
    OnReMapAll(model, host);
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ(kRemapText, host.asked[0].Text);
    EXPECT_EQ(MsgButtons::YesNo, host.asked[0].Buttons);
    EXPECT_EQ(MsgIcon::Warning, host.asked[0].Icon);
    EXPECT_TRUE(test::SameConfiguration(expected, model));
    // Clearing and mapping each report for themselves, hence the same pair twice.
    EXPECT_EQ((Calls{"MarkModified", "RebuildTree", "MarkModified", "RebuildTree"}), rec.calls);
}

TEST_F(MapCommands, ClearAllMappingsAfterYes) {
    ASSERT_FALSE(AutoMap(model));
    Watch();
    host.Expect("Clear ALL Mappings", MsgAnswer::Yes);
    OnClearAllMappings(model, host);
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ(kClearText, host.asked[0].Text);
    EXPECT_EQ(MsgIcon::Warning, host.asked[0].Icon);
    EXPECT_EQ(ClxUseTable{}, model.ClxInpUse);
    EXPECT_EQ((Calls{"MarkModified", "RebuildTree"}), rec.calls);
}

TEST_F(MapCommands, AnyAnswerButYesDoesNothing) {
    ASSERT_FALSE(AutoMap(model));
    Watch();
    for (MsgAnswer a : {MsgAnswer::No, MsgAnswer::Cancel}) {
        host.Expect("Remap All", a);
        OnReMapAll(model, host);
        host.Expect("Clear ALL Mappings", a);
        OnClearAllMappings(model, host);
    }
    EXPECT_TRUE(test::SameConfiguration(before, model));
    EXPECT_TRUE(rec.calls.empty());
}

}  // namespace
}  // namespace velt
