/*
 * Checks which map entry FindUnmapped names first, and that it returns nothing when no entry is
 * missing. Each table row edits a fresh model in its setup, and the parameterised test compares
 * the returned text with the row's. Together the rows fix the search order: racks before BT
 * modules, the lower rack first, a rack's output before its inputs, and a module's write data
 * before its read data. The texts give rack numbers in octal, so rack 8 reads as 10 and rack 62 as
 * 76.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/AutoMap.h"
#include "model/FindUnmapped.h"
#include "model/RackEditing.h"
#include "support/BtModuleEdit.h"

namespace velt {
namespace {

struct UnmappedCase {
    const char* name;
    // GoogleTest finds this friend through argument-dependent lookup, so a failing case prints its
    // name instead of its raw bytes.
    friend void PrintTo(const UnmappedCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(RioModel&)> setup;
    ErrorText expected;
};

// An error text from AddRack counts as true and fails the test. The assertion only leaves this
// helper, so the rest of the setup still runs.
void Rack(RioModel& m, int rack, int qs, int qe, bool active) {
    ASSERT_FALSE(AddRack(m, rack, qs, qe, active));
}

// The entry must be a reference into the same model. AutoMap fills the tables first, so clearing
// the entry afterwards leaves it as the one gap to be found.
void MapAllThenUnmap(RioModel& m, MapEntry& e) {
    ASSERT_FALSE(AutoMap(m));
    e.Block = kUnmapped;
}

const std::vector<UnmappedCase>& AllCases() {
    static const std::vector<UnmappedCase> table = {
        {"Empty", [](RioModel&) {}, std::nullopt},
        {"RackOutputFirst", [](RioModel& m) { Rack(m, 8, 0, 3, false); }, "Rack 10 Output Not Mapped"},
        {"MonitoredInput",
         [](RioModel& m) {
             Rack(m, 8, 0, 3, false);
             MapAllThenUnmap(m, m.Cfg.MonInpMapTbl[8]);
         },
         "Rack 10 Monitored Input Not Mapped"},
        {"AllActiveRackNeverAsksForMonitoredInput",
         [](RioModel& m) {
             Rack(m, 62, 0, 3, true);
             // Mapping the output by hand gets the search past the first question. With all four
             // quarters active, the next entry asked for is the active input.
             m.Cfg.MonOutMapTbl[62] = {0, 0};
         },
         "Rack 76 Active Input Not Mapped"},
        {"AllActiveRackMapped",
         [](RioModel& m) {
             Rack(m, 62, 0, 3, true);
             ASSERT_FALSE(AutoMap(m));
         },
         std::nullopt},
        {"LowerRackFirst",
         [](RioModel& m) {
             // The higher rack is added first, so an answer in order of insertion would name rack
             // 03.
             Rack(m, 3, 0, 0, true);
             Rack(m, 1, 1, 1, false);
         },
         "Rack 01 Output Not Mapped"},
        {"RacksBeforeBtModules",
         [](RioModel& m) {
             Rack(m, 0, 0, 3, false);
             test::StoreBtModule(m, 5, "T", 1, 1);
         },
         "Rack 00 Output Not Mapped"},
        {"BtwOfLastPosition",
         [](RioModel& m) {
             Rack(m, 62, 0, 3, false);
             // 1007 = 62 * 16 + 7 * 2 + 1, which the message shows as rack 76 (octal), group 7,
             // slot 1.
             test::StoreBtModule(m, 1007, "T", 1, 1);
             MapAllThenUnmap(m, m.Cfg.BtwMapTbl[1007]);
         },
         "BTW Data 76 7 1 Not Mapped"},
        {"WriteReportedBeforeRead",
         [](RioModel& m) {
             Rack(m, 0, 0, 3, false);
             test::StoreBtModule(m, 5, "T", 1, 1);
             ASSERT_FALSE(AutoMap(m));
             m.Cfg.BtwMapTbl[5].Block = kUnmapped;
             m.Cfg.BtrMapTbl[5].Block = kUnmapped;
         },
         "BTW Data 00 2 1 Not Mapped"},
        {"MonitoredBtr",
         [](RioModel& m) {
             Rack(m, 1, 0, 3, false);
             test::StoreBtModule(m, 16 + 6, "T", 1, 1);
             MapAllThenUnmap(m, m.Cfg.BtrMapTbl[16 + 6]);
         },
         "Monitored BTR Data 01 3 0 Not Mapped"},
        {"ActiveBtr",
         [](RioModel& m) {
             Rack(m, 1, 0, 3, true);
             test::StoreBtModule(m, 16 + 6, "T", 1, 1);
             MapAllThenUnmap(m, m.Cfg.BtrMapTbl[16 + 6]);
         },
         "Active BTR Data 01 3 0 Not Mapped"},
        {"PositionWithoutBtModuleIsNotAsked",
         [](RioModel& m) {
             Rack(m, 1, 0, 3, false);
             // AutoMap runs before the stray length is set, so position 20 has no mapping when the
             // search reaches it.
             ASSERT_FALSE(AutoMap(m));
             m.BtMod(20).BtrLen = 4;  // a record without Defined is no BT module
         },
         std::nullopt},
    };
    return table;
}

class FindUnmappedCases : public ::testing::TestWithParam<UnmappedCase> {};

TEST_P(FindUnmappedCases, NamesTheFirstUnmappedEntry) {
    RioModel model;
    GetParam().setup(model);
    EXPECT_EQ(GetParam().expected, FindUnmapped(model));
}

INSTANTIATE_TEST_SUITE_P(Cases, FindUnmappedCases, ::testing::ValuesIn(AllCases()),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velt
