/*
 * Damages a correctly mapped model in one way at a time and checks that the consistency checks
 * notice. MappedModel builds the sound model through AddRack, StoreBtModule and AutoMap; a
 * Corruption then alters masks, map entries, flags or occupancy directly. CheckEditedModel must
 * report each of them, while CheckConsistency must let those marked editsOnly pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/AutoMap.h"
#include "model/ConsistencyCheck.h"
#include "model/RackEditing.h"
#include "support/BtModuleEdit.h"

namespace velt {
namespace {

// A mapped configuration: rack 2 with a monitored and an active partial rack and BT modules in both.
RioModel MappedModel() {
    // The corruptions rely on the layout this gives. Input block 0 holds the rack input at 0-9,
    // the rack output at 10-19, Mon's write at 20-27 and read at 28-33, and Act's write at 34-37.
    // Output block 0 holds the active rack input at 0-9 and Act's read at 10-19. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    RioModel m;
    EXPECT_FALSE(AddRack(m, 2, 0, 1, false));
    EXPECT_FALSE(AddRack(m, 2, 2, 3, true));
    test::StoreBtModule(m, BtModIndex(2, 1, 0), "Mon", 4, 6);
    test::StoreBtModule(m, BtModIndex(2, 5, 1), "Act", 8, 2);
    EXPECT_FALSE(AutoMap(m));
    return m;
}

struct Corruption {
    const char* name;
    friend void PrintTo(const Corruption& c, std::ostream* os) { *os << c.name; }
    std::function<void(RioModel&)> apply;
    // False means that both checks must report it, not that CheckEditedModel may miss it.
    bool editsOnly;  // only the stricter check of edited models sees it
};

constexpr int kMon = BtModIndex(2, 1, 0);
constexpr int kAct = BtModIndex(2, 5, 1);

// Built on first use, not before main, where a failed allocation could not be caught.
const std::vector<Corruption>& Corruptions() {
    static const std::vector<Corruption> table = {
        {"RackGrpMaskBit", [](RioModel& m) { m.RackGrpMask[2] ^= 0x01; }, false},
        {"QtrGrpMaskOfOtherQuarter", [](RioModel& m) { m.QtrGrpMask[9] = 0x0C; }, false},
        {"RackActMask", [](RioModel& m) { m.RackActMask[2] = 0xFF; }, false},
        {"QtrActMask", [](RioModel& m) { m.QtrActMask[8] = 0x0F; }, false},
        {"RackTblOverlap", [](RioModel& m) { m.Cfg.RackTbl[9] = 0x81; }, false},
        {"UsedWordFreed", [](RioModel& m) { m.ClxInpUse[0] = 0; }, false},
        {"FreeWordUsed", [](RioModel& m) { m.ClxOutUse[14 * 248 + 247] = 1; }, false},
        {"EntryMovedWithoutOccupancy", [](RioModel& m) { m.Cfg.MonOutMapTbl[2].Offset++; }, false},
        {"BtrOnTheWrongSide",
         [](RioModel& m) {
             // Moves Act's read of 8 + 2 words to the input side together with its occupancy.
             // Freeing the old words needs the old address, so it is copied before the entry is
             // overwritten.
             const MapEntry e = m.Cfg.BtrMapTbl[kAct];
             m.ClxOutUnmark(10, e.Block, e.Offset);
             m.ClxInpMark(10, 5, 0);
             m.Cfg.BtrMapTbl[kAct] = {5, 0};
         },
         false},
        {"SharedWord",
         [](RioModel& m) {
             // Mon's write now starts on the rack input at word 0. Its old eight words from 20 are
             // freed so that no stale occupancy is left and the double use is what remains.
             m.Cfg.BtwMapTbl[kMon] = m.Cfg.MonInpMapTbl[2];
             m.ClxInpUnmark(8, 0, 20);
         },
         false},
        {"RangePastWord247",
         [](RioModel& m) {
             // Ten words from 240 would end at 250. Only the eight that exist in block 3 are
             // marked, as marking ten would run into block 4.
             m.Cfg.ActInpMapTbl[9] = {3, 240};
             m.ClxOutMark(8, 3, 240);
         },
         false},
        {"BlockAbove14",
         [](RioModel& m) {
             m.Cfg.ActInpMapTbl[9] = {15, 0};
         },
         false},
        {"LengthAbove64", [](RioModel& m) { m.BtMod(kMon).BtwLen = 65; }, false},
        {"ActiveFlagMissing", [](RioModel& m) { m.BtMod(kAct).Flags = kBtDefined; }, false},
        {"ActiveFlagOnMonitoredModule", [](RioModel& m) { m.BtMod(kMon).Flags |= kBtActive; }, true},
        {"AddressOnEmptyPosition",
         [](RioModel& m) {
             m.Cfg.BtwMapTbl[0] = {9, 0};  // not counted: no module there
         },
         true},
        {"MonitoredInputOfAllActiveRack",
         [](RioModel& m) {
             // A rack active in all quarters has no monitored input to map. The words are marked,
             // so occupancy agrees with the entry and only the stricter check objects.
             ASSERT_FALSE(AddRack(m, 7, 0, 3, true));
             m.Cfg.MonInpMapTbl[7] = {9, 0};
             m.ClxInpMark(10, 9, 0);
         },
         true},
        {"BtModuleOutsidePartialRacks", [](RioModel& m) { m.BtMod(BtModIndex(9, 0, 0)).Flags = kBtDefined; },
         true},
    };
    return table;
}

class ConsistencyCheckFinds : public ::testing::TestWithParam<Corruption> {};

TEST_P(ConsistencyCheckFinds, EachCorruption) {
    RioModel model = MappedModel();
    // Without a sound start, an error found later could come from the setup instead of the
    // corruption.
    ASSERT_EQ(std::nullopt, CheckEditedModel(model));
    GetParam().apply(model);
    EXPECT_NE(std::nullopt, CheckEditedModel(model));
    // Compares for equality in both directions: CheckConsistency has to stay silent when editsOnly
    // is true and has to report when it is false. The text it gave, if there was one, is added to
    // the failure message.
    EXPECT_EQ(GetParam().editsOnly, !CheckConsistency(model).has_value())
        << CheckConsistency(model).value_or("");
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsistencyCheckFinds, ::testing::ValuesIn(Corruptions()),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velt
