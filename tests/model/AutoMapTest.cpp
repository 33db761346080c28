/*
 * Runs AutoMap on small configurations and compares where the rack and block transfer entries land
 * with positions worked out by hand. A table case builds its model through AddRack and
 * StoreBtModule, may fill the occupancy tables beforehand, and then names the expected error text
 * and entries. Two sides are filled separately: input words (ClxInpUse) and output words
 * (ClxOutUse), in blocks of 248 words. The expected numbers depend on placement order: rack
 * inputs, then rack outputs, then the write and read of one module after another. Two further
 * tests cover a repeated run and the way back through ClearAllMaps.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/AutoMap.h"
#include "model/ClearAllMaps.h"
#include "model/ConsistencyCheck.h"
#include "model/RackEditing.h"
#include "support/BtModuleEdit.h"
#include "support/RecordingListener.h"

namespace velt {
namespace {

enum class Tbl { MonInp, MonOut, ActInp, Btw, Btr };

// One expected map entry. The offset is compared only for a mapped entry, so the 0 written beside
// kUnmapped has no effect.
struct Want {
    Tbl table;
    int index;
    uint8_t block;  // kUnmapped: the entry must stay unmapped
    uint8_t offset;
};

struct AutoMapCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
    // failure would show the raw bytes of the struct.
    friend void PrintTo(const AutoMapCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(RioModel&)> setup;
    ErrorText result;
    std::vector<Want> entries;
};

// Picks the table by Tbl and returns a reference into the model, so the model must outlive the
// result. Btr leaves the switch and is served by the last return, which gives the function a value
// on each path.
const MapEntry& Entry(const RioModel& m, Tbl t, int i) {
    const auto k = static_cast<size_t>(i);
    switch (t) {
        case Tbl::MonInp:
            return m.Cfg.MonInpMapTbl[k];
        case Tbl::MonOut:
            return m.Cfg.MonOutMapTbl[k];
        case Tbl::ActInp:
            return m.Cfg.ActInpMapTbl[k];
        case Tbl::Btw:
            return m.Cfg.BtwMapTbl[k];
        case Tbl::Btr:
            break;
    }
    return m.Cfg.BtrMapTbl[k];
}

// Adds quarters qs to qe of a rack, both included, so 0 to 3 is a full rack. ASSERT_FALSE passes
// when AddRack returns no error text. On failure it leaves only this helper, and the rest of the
// setup still runs.
void Rack(RioModel& m, int rack, int qs, int qe, bool active) {
    ASSERT_FALSE(AddRack(m, rack, qs, qe, active));
}

// Leaves only the last `free` words of the side free, as if other entries held the rest.
void FillAllBut(ClxUseTable& use, size_t free) {
    use.fill(1);
    // With free = 10, words 3710 to 3719 of the 3720 stay free, which is block 14 from offset 238.
    // `free` must not exceed the table size, or the unsigned start index wraps. No map entry is
    // written, so occupancy and entries disagree afterwards.
    for (size_t k = use.size() - free; k < use.size(); ++k) use[k] = 0;
}

// The expected texts must match to the character, since the whole ErrorText is compared. They
// differ by side and by kind of item, which shows at which step a run stopped.
constexpr const char* kRackOut = "Allocate Rack: Unable to map Scheduled Output Address";
constexpr const char* kRackInp = "Allocate Rack: Unable to map Scheduled Input Address";
constexpr const char* kBtInp = "Allocate Monitored BT Module: Unable to map Scheduled Input Address";
constexpr const char* kBtOut = "Allocate BT Module: Unable to map Scheduled Output Address";

const std::vector<AutoMapCase>& AllCases() {
    static const std::vector<AutoMapCase> table = {
        {"EmptyConfiguration", [](RioModel&) {}, std::nullopt, {{Tbl::MonOut, 0, kUnmapped, 0}}},
        {"MonitoredFullRack",
         [](RioModel& m) { Rack(m, 0, 0, 3, false); },
         std::nullopt,
         {{Tbl::MonInp, 0, 0, 0}, {Tbl::MonOut, 0, 0, 10}, {Tbl::ActInp, 0, kUnmapped, 0}}},
        {"TwoMonitoredRacksInputsBeforeOutputs",
         [](RioModel& m) {
             // Both inputs are placed before either output: inputs at 0-9 and 10-19, outputs at
             // 20-29 and 30-39. Going rack by rack would put the output of rack 0 at 10.
             Rack(m, 0, 0, 3, false);
             Rack(m, 1, 0, 3, false);
         },
         std::nullopt,
         {{Tbl::MonInp, 0, 0, 0}, {Tbl::MonInp, 1, 0, 10}, {Tbl::MonOut, 0, 0, 20}, {Tbl::MonOut, 1, 0, 30}}},
        {"ActiveFullRack",
         [](RioModel& m) { Rack(m, 0, 0, 3, true); },
         std::nullopt,
         {{Tbl::ActInp, 0, 0, 0}, {Tbl::MonOut, 0, 0, 0}, {Tbl::MonInp, 0, kUnmapped, 0}}},
        {"MixedRackGetsAllThree",
         [](RioModel& m) {
             // The two partial racks share the single map entries of rack 4. The monitored half
             // needs MonInp on the input side, the active half ActInp on the output side, and one
             // MonOut follows MonInp at word 10.
             Rack(m, 4, 0, 1, false);
             Rack(m, 4, 2, 3, true);
         },
         std::nullopt,
         {{Tbl::MonInp, 4, 0, 0}, {Tbl::ActInp, 4, 0, 0}, {Tbl::MonOut, 4, 0, 10}}},
        {"MonitoredBtWriteBeforeReadAndLengthZeroTakesTwoWords",
         [](RioModel& m) {
             // The rack takes input words 0-19. An entry is two words longer than its block
             // transfer length, so the write of 4 takes 20-25 and the read of 0 takes 26-27. The
             // read length is the first number passed to StoreBtModule.
             Rack(m, 0, 0, 3, false);
             test::StoreBtModule(m, 0, "T", 0, 4);
         },
         std::nullopt,
         {{Tbl::Btw, 0, 0, 20}, {Tbl::Btr, 0, 0, 26}}},
        {"ActiveBtReadGoesToTheOutputSide",
         [](RioModel& m) {
             // An active rack input and an active read use the output side, while the rack output
             // and the module's write use the input side. Both module entries therefore start at
             // word 10 without sharing a word.
             Rack(m, 0, 0, 3, true);
             test::StoreBtModule(m, 3, "T", 5, 3);
         },
         std::nullopt,
         {{Tbl::ActInp, 0, 0, 0}, {Tbl::MonOut, 0, 0, 0}, {Tbl::Btw, 3, 0, 10}, {Tbl::Btr, 3, 0, 10}}},
        {"BtItemsPlacedInCollectedOrder",
         [](RioModel& m) {
             // The large module comes first because of its lower index, not its size: 66 words
             // each for write and read reach up to 151, and the small module follows at 152 and
             // 154.
             Rack(m, 0, 0, 3, false);
             test::StoreBtModule(m, 0, "Big", 64, 64);
             test::StoreBtModule(m, 1, "Small", 0, 0);
         },
         std::nullopt,
         {{Tbl::Btw, 0, 0, 20}, {Tbl::Btr, 0, 0, 86}, {Tbl::Btw, 1, 0, 152}, {Tbl::Btr, 1, 0, 154}}},
        {"LargeBtEntryMovesToNextBlockAndSmallOneFillsTheGap",
         [](RioModel& m) {
             // After B's write 30 words of block 0 are left, too few for its read of 66, and an
             // entry does not cross into the next block. C needs 10 words twice and still fits,
             // because the search starts again at block 0.
             Rack(m, 0, 0, 3, false);
             test::StoreBtModule(m, 0, "A", 64, 64);  // BTW 20-85, BTR 86-151
             test::StoreBtModule(m, 2, "B", 64, 64);  // BTW 152-217, BTR no room: block 1
             test::StoreBtModule(m, 4, "C", 8, 8);    // BTW 218-227, BTR 228-237
         },
         std::nullopt,
         {{Tbl::Btw, 2, 0, 152}, {Tbl::Btr, 2, 1, 0}, {Tbl::Btw, 4, 0, 218}, {Tbl::Btr, 4, 0, 228}}},
        {"MappedEntriesKeepTheirPlace",
         [](RioModel& m) {
             Rack(m, 0, 0, 3, false);
             // The entry is set by hand, so its ten words must be marked as well to keep occupancy
             // in step with the map. AutoMap then leaves it alone and puts the output at the first
             // free word, 0.
             m.Cfg.MonInpMapTbl[0] = {3, 100};
             m.ClxInpMark(10, 3, 100);
         },
         std::nullopt,
         {{Tbl::MonInp, 0, 3, 100}, {Tbl::MonOut, 0, 0, 0}}},
        {"OutputSideFullForActiveRackInput",
         [](RioModel& m) {
             // The input side has room for MonOut, yet it stays unmapped: the run ends at the
             // first entry that cannot be placed.
             Rack(m, 0, 0, 3, true);
             m.ClxOutUse.fill(1);
         },
         kRackOut,
         {{Tbl::ActInp, 0, kUnmapped, 0}, {Tbl::MonOut, 0, kUnmapped, 0}}},
        {"InputSideFullKeepsEarlierRacks",
         [](RioModel& m) {
             // Rack 0 takes the last ten words and keeps them although the run fails at rack 1;
             // nothing is rolled back.
             Rack(m, 0, 0, 3, false);
             Rack(m, 1, 0, 3, false);
             FillAllBut(m.ClxInpUse, 10);
         },
         kRackInp,
         {{Tbl::MonInp, 0, 14, 238}, {Tbl::MonInp, 1, kUnmapped, 0}, {Tbl::MonOut, 0, kUnmapped, 0}}},
        {"RackOutputFindsNoRoom",
         [](RioModel& m) {
             // The rack output of a monitored rack lies on the input side too, hence the input
             // text for a failed output.
             Rack(m, 0, 0, 3, false);
             FillAllBut(m.ClxInpUse, 10);
         },
         kRackInp,
         {{Tbl::MonInp, 0, 14, 238}, {Tbl::MonOut, 0, kUnmapped, 0}}},
        {"ActiveBtWriteCountsAsMonitoredInputFailure",
         [](RioModel& m) {
             // The write of 64 needs 66 input words and none are left after the rack output. The
             // module is active, but the text for monitored input is expected because that is the
             // side which ran out. Its read is not tried, although the output side has room.
             Rack(m, 0, 0, 3, true);
             test::StoreBtModule(m, 0, "T", 1, 64);
             FillAllBut(m.ClxInpUse, 10);  // room for the rack output only
         },
         kBtInp,
         {{Tbl::MonOut, 0, 14, 238}, {Tbl::Btw, 0, kUnmapped, 0}, {Tbl::Btr, 0, kUnmapped, 0}}},
        {"ActiveBtReadFindsNoRoom",
         [](RioModel& m) {
             // The 13 free output words start at 235: ten go to the rack input and three to the
             // first read at 245. The second read then fails, while the writes fit on the empty
             // input side.
             Rack(m, 0, 0, 3, true);
             test::StoreBtModule(m, 0, "T", 1, 1);
             test::StoreBtModule(m, 1, "T", 1, 1);
             FillAllBut(m.ClxOutUse, 13);  // rack input and the first BTR (3 words)
         },
         kBtOut,
         {{Tbl::ActInp, 0, 14, 235}, {Tbl::Btr, 0, 14, 245}, {Tbl::Btr, 1, kUnmapped, 0}}},
    };
    return table;
}

class AutoMapCases : public ::testing::TestWithParam<AutoMapCase> {};

TEST_P(AutoMapCases, PlacesByFirstFitInTheDefinedOrder) {
    const AutoMapCase& c = GetParam();
    RioModel model;
    c.setup(model);
    test::RecordingListener rec;
    // Attached after setup, so that the recorded calls come from AutoMap alone.
    model.SetListener(&rec);
    EXPECT_EQ(c.result, AutoMap(model));
    // Must stop the test here, since front() on an empty vector is undefined. The notification is
    // expected in the failing cases and the empty configuration too.
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ("MarkModified", rec.calls.front());
    for (const Want& w : c.entries) {
        const MapEntry& e = Entry(model, w.table, w.index);
        EXPECT_EQ(w.block, e.Block) << "table " << static_cast<int>(w.table) << " index " << w.index;
        if (w.block != kUnmapped) {
            EXPECT_EQ(w.offset, e.Offset) << "table " << static_cast<int>(w.table) << " index " << w.index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoMapCases, ::testing::ValuesIn(AllCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AutoMap, ResultIsConsistentAndSecondRunChangesNothing) {
    RioModel model;
    ASSERT_FALSE(AddRack(model, 0, 0, 1, false));
    ASSERT_FALSE(AddRack(model, 0, 2, 3, true));
    ASSERT_FALSE(AddRack(model, 9, 1, 2, false));
    // The indices are rack * 16 + group * 2 + slot. In rack 9 they are groups 2 and 5, the first
    // and last groups of its quarters 1 to 2.
    for (int m : {0, 3, 9, 14, 9 * 16 + 4, 9 * 16 + 11}) test::StoreBtModule(model, m, "Mod", 20, 30);
    ASSERT_FALSE(AutoMap(model));
    EXPECT_FALSE(CheckEditedModel(model));
    const RioModel once = model;
    ASSERT_FALSE(AutoMap(model));
    // A byte compare of the whole configuration catches a change in any table, not just in the
    // maps.
    EXPECT_EQ(0, std::memcmp(&once.Cfg, &model.Cfg, sizeof model.Cfg));
    EXPECT_EQ(once.ClxInpUse, model.ClxInpUse);
}

// Clearing removes addresses and occupancy but keeps racks and modules, so the configuration can
// be mapped again.
TEST(ClearAllMaps, UnmapsEverythingFreesEveryWordAndRebuildsTheTree) {
    RioModel model;
    ASSERT_FALSE(AddRack(model, 2, 0, 3, true));
    test::StoreBtModule(model, 2 * 16 + 5, "Mod", 10, 10);
    ASSERT_FALSE(AutoMap(model));
    test::RecordingListener rec;
    model.SetListener(&rec);
    ClearAllMaps(model);
    EXPECT_EQ((std::vector<std::string>{"MarkModified", "RebuildTree"}), rec.calls);
    EXPECT_EQ(ClxUseTable{}, model.ClxInpUse);
    EXPECT_EQ(ClxUseTable{}, model.ClxOutUse);
    RioModel fresh;
    // The length is in bytes and counted from the start of BtrMapTbl, so this compare depends on
    // how Cfg lays out what follows that table.
    EXPECT_EQ(0, std::memcmp(fresh.Cfg.BtrMapTbl.data(), model.Cfg.BtrMapTbl.data(), 2016 * 2 + 3 * 128));
    EXPECT_TRUE(model.BtMod(2 * 16 + 5).IsDefined());
    // Entry 8 is rack 2, start quarter 0. The value 0xC3 still says active and ending at quarter
    // 3.
    EXPECT_EQ(0xC3, model.Cfg.RackTbl[8]);
}

}  // namespace
}  // namespace velt
