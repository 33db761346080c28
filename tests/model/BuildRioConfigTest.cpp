/*
 * Writes raw values into a RioCfg image and checks that BuildRioConfig either refuses it with the
 * exact error text or derives the rest of the model from it. The case table pairs limits with
 * their neighbours, such as a run that ends at word 247 and one that goes a word further. Accepted
 * images must also pass CheckConsistency, which ties the derived masks and occupancy to the image.
 * The last test starts from stale derived tables to show that nothing of them survives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/ConsistencyCheck.h"
#include "model/RioModel.h"
#include "support/RecordingListener.h"

namespace velt {
namespace {

struct ImageCase {
    const char* name;
    friend void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }
    // Gets only the image, not the model, so a case cannot touch the derived masks or occupancy.
    std::function<void(RioCfg&)> setup;
    ErrorText expected;
};

// Sets only kBtDefined. Whether the module is active is left for BuildRioConfig to work out from
// the rack that holds it.
void DefineBt(RioCfg& c, int i, uint8_t btr, uint8_t btw) {
    BtModRec& rec = c.BtModTbl[static_cast<size_t>(i)];
    rec.Flags = kBtDefined;
    rec.BtrLen = btr;
    rec.BtwLen = btw;
}

const std::vector<ImageCase>& AllCases() {
    static const std::vector<ImageCase> table = {
        {"ImageOfAnEmptyConfiguration", [](RioCfg&) {}, std::nullopt},
        {"EndBeforeStart", [](RioCfg& c) { c.RackTbl[5 * 4 + 2] = 0x81; },
         "ERROR: Rack 5 EndModGrp(1) < ModGrp(2)"},
        {"Overlap",
         [](RioCfg& c) {
             // RackTbl is indexed by rack * 4 + start quarter, and the low bits hold the end
             // quarter. The first entry covers quarters 0-2, the second quarter 1. A quarter has
             // two groups, so the first group claimed twice is 2.
             c.RackTbl[5 * 4 + 0] = 0x82;
             c.RackTbl[5 * 4 + 1] = 0x81;
         },
         "ERROR: Rack 5 I/O Group overlap @ 2"},
        {"RackBlockAbove14",
         [](RioCfg& c) {
             // Rack 3 has no entry in RackTbl here, yet its map address is still checked.
             c.MonInpMapTbl[3] = {15, 0};
         },
         "ERROR: Rack 3 MonInpMap Block(15) > 14"},
        {"RackRunPastWord247",
         [](RioCfg& c) {
             // A rack entry takes ten words: 239 + 10 = 249, one more than a block holds.
             c.MonOutMapTbl[3] = {0, 239};
         },
         "ERROR: Rack 3 MonOutMap Offset(239) + 10 > 248"},
        {"RackEndsAtWord247",
         [](RioCfg& c) {
             // 238 + 10 = 248 is exactly the block size, so the last word used is 247 of the last
             // block.
             c.ActInpMapTbl[62] = {14, 238};
         },
         std::nullopt},
        {"BtReadLengthAbove64",
         [](RioCfg& c) {
             // 0x83 makes rack 1 monitored from quarter 0 to 3, so the length is the only thing
             // wrong. Index 16 + 4 is rack 1, group 2, slot 0, printed as 01 2 0.
             c.RackTbl[4] = 0x83;
             DefineBt(c, 16 + 4, 65, 0);
         },
         "ERROR: BT Module 01 2 0 BtrLen(65) > 64"},
        {"BtWriteRunPastWord247",
         [](RioCfg& c) {
             c.RackTbl[4] = 0x83;
             DefineBt(c, 16 + 4, 0, 64);
             // A write of 64 occupies 66 words, and 183 + 66 = 249.
             c.BtwMapTbl[16 + 4] = {2, 183};
         },
         "ERROR: BT Module 01 2 0 BtwMap Offset(183) + 66 > 248"},
        {"BtReadOf64WordsEndsAtWord247",
         [](RioCfg& c) {
             c.RackTbl[4] = 0x83;
             DefineBt(c, 16 + 4, 64, 0);
             // One word lower than the refused write above: 182 + 66 = 248 just fits.
             c.BtrMapTbl[16 + 4] = {2, 182};
         },
         std::nullopt},
        {"TwoEntriesShareAWord",
         [](RioCfg& c) {
             c.RackTbl[0] = 0x83;
             c.RackTbl[4] = 0x83;
             // Words 0-9 and 5-14 both lie on the input side, and the text names the first shared
             // word, 5.
             c.MonInpMapTbl[0] = {0, 0};
             c.MonOutMapTbl[1] = {0, 5};
         },
         "ERROR: Scheduled Input Block 0 Word 5 mapped twice"},
        {"SameWordOnTheOtherSideIsNoConflict",
         [](RioCfg& c) {
             c.RackTbl[0] = 0x81;
             c.RackTbl[2] = 0xC3;
             // The monitored input lies on the input side and the active input on the output side,
             // so equal addresses do not collide.
             c.MonInpMapTbl[0] = {0, 0};
             c.ActInpMapTbl[0] = {0, 0};
         },
         std::nullopt},
        {"BtModuleOutsideEveryPartialRack",
         [](RioCfg& c) {
             c.RackTbl[4] = 0x80;  // groups 0-1 of rack 1
             DefineBt(c, 16 + 4, 1, 1);
         },
         "ERROR: BT Module 01 2 0 is in Unconfigured Rack I/O Group"},
        {"LengthsOfAnEmptyPositionDoNotCount",
         [](RioCfg& c) {
             c.BtModTbl[7].BtrLen = 200;
             // Without kBtDefined the position counts as empty even though another flag is set, so
             // neither the length nor the impossible address is refused.
             c.BtModTbl[7].Flags = kBtActive;
             c.BtrMapTbl[7] = {200, 200};
         },
         std::nullopt},
    };
    return table;
}

class BuildRioConfigCases : public ::testing::TestWithParam<ImageCase> {};

TEST_P(BuildRioConfigCases, RefusesWhatTheTablesCannotHold) {
    RioModel model;
    GetParam().setup(model.Cfg);
    EXPECT_EQ(GetParam().expected, model.BuildRioConfig());
    // Only an accepted image has derived tables worth checking; after a refusal the test expects
    // nothing of them.
    if (!GetParam().expected) {
        EXPECT_FALSE(CheckConsistency(model));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildRioConfigCases, ::testing::ValuesIn(AllCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BuildRioConfig, DerivesMasksActiveFlagsAndOccupancyFromTheImageAlone) {
    RioModel model;
    // If BuildRioConfig merely added to these tables, the counts and the zero mask of rack 1 below
    // would fail.
    model.ClxInpUse.fill(1);  // left over from the previous configuration
    model.ClxOutUse.fill(1);
    model.RackGrpMask.fill(0x55);
    RioCfg& c = model.Cfg;
    c.RackTbl[0] = 0x81;               // rack 0 quarters 0-1 monitored
    c.RackTbl[2] = 0xC3;               // rack 0 quarters 2-3 active
    c.RackTbl[size_t{62} * 4] = 0xC3;  // rack 62 full active
    DefineBt(c, 1, 3, 4);              // monitored
    DefineBt(c, 9, 5, 6);              // active group 4
    c.BtwMapTbl[9] = {1, 10};          // 8 input words
    // Same block and offset as the write, which is allowed because an active read lies on the
    // output side.
    c.BtrMapTbl[9] = {1, 10};          // 7 output words
    c.MonOutMapTbl[0] = {14, 238};     // 10 input words
    c.BtrMapTbl[20] = {0, 0};          // no module there: dropped
    c.Reserved4 = 0xDEADBEEF;
    test::RecordingListener rec;
    model.SetListener(&rec);

    ASSERT_EQ(std::nullopt, model.BuildRioConfig());
    EXPECT_EQ((std::vector<std::string>{"MarkModified"}), rec.calls);
    EXPECT_EQ(0u, c.Reserved4);
    EXPECT_EQ(0xFF, model.RackGrpMask[0]);
    // Bit g stands for group g, so active quarters 2-3 give groups 4-7, or 0xF0. RackGrpMask also
    // holds the monitored groups and is therefore 0xFF.
    EXPECT_EQ(0xF0, model.RackActMask[0]);
    // Quarter masks are indexed like RackTbl, by the start quarter of the partial rack, and hold
    // all its groups.
    EXPECT_EQ(0x0F, model.QtrGrpMask[0]);
    EXPECT_EQ(0xF0, model.QtrGrpMask[2]);
    EXPECT_EQ(0xF0, model.QtrActMask[2]);
    EXPECT_EQ(0xFF, model.RackActMask[62]);
    EXPECT_EQ(0, model.RackGrpMask[1]);
    EXPECT_EQ(kBtDefined, model.BtMod(1).Flags);
    EXPECT_EQ(kBtDefined | kBtActive, model.BtMod(9).Flags);
    EXPECT_EQ(kUnmapped, c.BtrMapTbl[20].Block);
    // Ten words of the rack output plus 6 + 2 of the write. Module 1 has no address and adds none.
    EXPECT_EQ(18, std::count(model.ClxInpUse.begin(), model.ClxInpUse.end(), 1));
    // The read of 5 plus two words; the dropped entry of position 20 must not be counted.
    EXPECT_EQ(7, std::count(model.ClxOutUse.begin(), model.ClxOutUse.end(), 1));
    EXPECT_FALSE(CheckConsistency(model));
}

}  // namespace
}  // namespace velt
