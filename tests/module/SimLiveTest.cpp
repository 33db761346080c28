/*
 * Checks how LivePlant turns a time in seconds into moving counters, BTW words and update times. A
 * plant is built from a start state, and Advance writes the values for the given time into
 * whichever state it is handed. The tests therefore compare states at different times with each
 * other and with the start, both for what must move and for what must stay. The --live option that
 * asks for this is checked first.
 */
#include <gtest/gtest.h>

#include <set>

#include "ModuleSim.h"
#include "SimCommandLine.h"
#include "SimLive.h"
#include "model/RioCfg.h"
#include "platform/LittleEndian.h"

namespace velt::sim {
namespace {

// Byte offsets of the two 16-bit update times within a module's row of BtDiagTbl.
constexpr size_t kBtwTime = 10;
constexpr size_t kBtrTime = 18;

uint16_t Counter(const ModuleState& s, size_t offset) {
    return GetLe16(s.GlobalDiag, offset).value_or(0);
}

TEST(SimLive, OnlyLiveAsksForAMovingPlant) {
    SimCommandLine plain;
    SimCommandLine live;
    std::string error;
    ASSERT_TRUE(ParseSimCommandLine({"--port", "0"}, plain, error));
    ASSERT_TRUE(ParseSimCommandLine({"--live", "--port", "0"}, live, error)) << error;
    EXPECT_FALSE(plain.Live);
    EXPECT_TRUE(live.Live);
    EXPECT_NE(SimUsageText().find("--live"), std::string::npos);
    // The option is a plain switch, so a value attached to it is an error.
    EXPECT_FALSE(ParseSimCommandLine({"--live=1"}, live, error));
}

TEST(SimLive, CountersCountWithTimeAndTheRestStays) {
    const ModuleState start = DefaultModuleState();
    const LivePlant plant(start);
    ModuleState s = start;
    plant.Advance(s, 0.0);
    // Differences are taken from the state at 0 s and not from start, so they measure exactly the
    // ten seconds.
    const ModuleState at0 = s;
    plant.Advance(s, 10.0);

    // Byte 0 (baud), byte 1 and the heard masks are the module's layout, not counters.
    EXPECT_EQ(start.GlobalDiag[0], s.GlobalDiag[0]);
    EXPECT_EQ(start.GlobalDiag[1], s.GlobalDiag[1]);
    for (size_t i = 60; i < kGlobalDiagBytes; ++i) ASSERT_EQ(start.GlobalDiag[i], s.GlobalDiag[i]) << i;
    // The first counters are the busy ones: 50 and 48 counts a second.
    EXPECT_EQ(500, Counter(s, 2) - Counter(at0, 2));
    EXPECT_EQ(480, Counter(s, 4) - Counter(at0, 4));
    int moved = 0;
    int still = 0;
    // Offsets 2 to 58 make 29 counters of 16 bits; the heard masks begin at byte 60.
    for (size_t offset = 2; offset < 60; offset += 2) {
        ASSERT_GE(Counter(s, offset), Counter(at0, offset)) << offset;  // no counter runs backwards
        (Counter(s, offset) != Counter(at0, offset) ? moved : still)++;
    }
    EXPECT_GT(moved, 10);
    EXPECT_GT(still, 0);
}

TEST(SimLive, HeardModulesMoveAndOthersKeepTheirWords) {
    const ModuleState start = DefaultModuleState();
    const LivePlant plant(start);
    // These are indexes 0, 7 and 20 (rack * 16 + group * 2 + slot). The vectors are compared in
    // order, so HeardModules must list them ascending.
    const std::vector<int> heard{BtModIndex(0, 0, 0), BtModIndex(0, 3, 1), BtModIndex(1, 2, 0)};
    EXPECT_EQ(heard, plant.HeardModules());

    ModuleState a = start;
    ModuleState b = start;
    plant.Advance(a, 3.0);
    plant.Advance(b, 4.5);
    for (int idx : heard) {
        // BtwData is one flat array, with each module's words in a run starting at index *
        // kBtwWordsPerModule.
        const size_t first = static_cast<size_t>(idx) * kBtwWordsPerModule;
        int changed = 0;
        for (size_t w = 0; w < kBtwWordsPerModule; ++w)
            changed += a.BtwData[first + w] != b.BtwData[first + w];
        EXPECT_GT(changed, 48) << idx;
    }
    // Index 80 is not among the heard modules, so its words and its diagnostic row must stay
    // untouched.
    const size_t quiet = static_cast<size_t>(BtModIndex(5, 0, 0)) * kBtwWordsPerModule;
    EXPECT_EQ(start.BtwData[quiet], b.BtwData[quiet]);
    EXPECT_EQ(start.BtDiagTbl[BtModIndex(5, 0, 0)], b.BtDiagTbl[BtModIndex(5, 0, 0)]);
}

TEST(SimLive, UpdateTimesJitterAroundTheirBase) {
    const ModuleState start = DefaultModuleState();  // base times 20 ms (BTW) and 25 ms (BTR)
    const LivePlant plant(start);
    ModuleState s = start;
    const auto idx = static_cast<size_t>(BtModIndex(0, 3, 1));
    std::set<uint16_t> btwSeen;
    for (int tick = 0; tick < 100; ++tick) {
        plant.Advance(s, tick * 0.1);
        const uint16_t btw = GetLe16(s.BtDiagTbl[idx], kBtwTime).value_or(0);
        const uint16_t btr = GetLe16(s.BtDiagTbl[idx], kBtrTime).value_or(0);
        // Accepts 16 to 24 ms here and 20 to 30 ms for BTR. A failed read counts as 0 and falls
        // below both ranges.
        ASSERT_GE(btw, 20 - 2 - 2);
        ASSERT_LE(btw, 20 + 2 + 2);
        ASSERT_GE(btr, 25 - 3 - 2);
        ASSERT_LE(btr, 25 + 3 + 2);
        btwSeen.insert(btw);
        // The lengths heard stay as they were.
        ASSERT_EQ(start.BtDiagTbl[idx][1], s.BtDiagTbl[idx][1]);
    }
    // A constant 20 would pass every range check above, so several distinct values are required as
    // well.
    EXPECT_GE(btwSeen.size(), 4u);
}

}  // namespace
}  // namespace velt::sim
