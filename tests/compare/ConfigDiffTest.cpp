/*
 * Checks DiffConfigs, which compares two RioModel configurations and returns ConfigDifference
 * entries carrying a subject, a text for either side and an item tag. The parameterized test
 * copies a plant, lets the case's EditB alter the copy and compares the resulting lines in both
 * directions; two further tests look at the tags and at the number of entries for a very large
 * model. Order matters, because the expected vectors are compared element by element: lines about
 * the module come first, then the racks in ascending order, with a rack's slots after its own
 * lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compare/ConfigDiff.h"
#include "export/PlantFixture.h"
#include "model/ItemTag.h"
#include "model/RackEditing.h"
#include "support/ModelSamples.h"

namespace velt {
namespace {

// Text() has the form "Subject: A / B", which the reverse comparison below assembles by hand with
// the sides exchanged.
std::vector<std::string> Lines(const std::vector<ConfigDifference>& differences) {
    std::vector<std::string> lines;
    lines.reserve(differences.size());
    for (const ConfigDifference& d : differences) lines.push_back(d.Text());
    return lines;
}

struct DiffCase {
    const char* Name;
    // A failing ASSERT inside an edit returns from the lambda only, so the test body still goes on
    // to compare the models.
    std::function<void(RioModel&)> EditB;  // applied to a copy of the plant
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    std::vector<std::string> Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DiffCase; without it a failure would print the raw bytes of the parameter.
void PrintTo(const DiffCase& c, std::ostream* os) {
    *os << c.Name;
}

// The result becomes part of the test name, so each case needs a unique Name made of letters,
// digits or underscores.
std::string DiffCaseName(const testing::TestParamInfo<DiffCase>& param) {
    return param.param.Name;
}

class ConfigDiffCases : public testing::TestWithParam<DiffCase> {};

// The plant of the export tests against a copy changed in one way; the list names exactly that change,
// and the other way round it names it with the sides swapped.
TEST_P(ConfigDiffCases, NamesTheChange) {
    RioModel a;
    test::BuildPlant(a);
    RioModel b = a;
    GetParam().EditB(b);
    EXPECT_EQ(GetParam().Expected, Lines(DiffConfigs(a, b)));
    // The sides are put back by hand, so the reverse run must yield the same entries in the same
    // order with only A and B exchanged.
    std::vector<std::string> swapped;
    for (const ConfigDifference& d : DiffConfigs(b, a))
        swapped.push_back(d.Subject + ": " + d.B + " / " + d.A);
    EXPECT_EQ(GetParam().Expected, swapped);
}

// Rack numbers in the texts are octal and quarters turn into pairs of groups: AddRack with rack 8
// and quarters 1 to 2 reads "Rack 10 I/O Grp 2->5".
INSTANTIATE_TEST_SUITE_P(
    Changes, ConfigDiffCases,
    testing::Values(
        DiffCase{"Equal", [](RioModel&) {}, {}},
        DiffCase{"SelectionAndModuleTablesAreNoConfiguration",
                 [](RioModel& m) {
                     m.SelItem = kRootTag;
                     m.HeardRackTbl[3] = 0x83;
                     m.GlobalDiag[0] = 1;
                 },
                 {}},
        DiffCase{"ModuleNameBaudFlags",
                 [](RioModel& m) {
                     test::SetText(m.Cfg.VeltName, "Line <2>");
                     // Zero is a real rate here, shown as 57k, and differs from the plant's Auto.
                     m.Cfg.Baud = 0;
                     m.Cfg.CfgFlags = kClrActInpOnClxPrg;
                 },
                 {"Module name: \"\" / \"Line <2>\"", "Baud: Auto / 57k", "ClrActInpOnClxPrg: clear / set"}},
        DiffCase{"RackOnOneSide",
                 [](RioModel& m) { ASSERT_EQ(std::nullopt, AddRack(m, 8, 1, 2, true)); },
                 {"Rack 10: - / configured", "Rack 10 I/O Grp 2->5: - / active"}},
        DiffCase{
            "PartialRackOfAnotherKind",
            [](RioModel& m) {
                m.Cfg.RackTbl[5 * 4 + 2] = kRackStart | 3;  // rack 05 groups 4-7 monitored
                m.QtrActMask[5 * 4 + 2] = 0;
                m.RackActMask[5] = 0;
            },
            {"Rack 05 I/O Grp 4->7: active / monitored", "Rack 05: - / MonInp:Ix.Data[xxx]",
             "Rack 05: ActInp:O0.Data[  0] / -", "R05_G5_S0: ActBTR:O1.Data[  0] / MonBTR:I1.Data[  0]"}},
        DiffCase{"PartialRackOfAnotherExtent",
                 [](RioModel& m) {
                     DeletePartialRack(m, 3 * 4);
                     // Quarters 0 to 1 cover groups 0 to 3. Slot G2_S1 is still inside and falls
                     // back to Discrete, while G7_S0 now lies outside the rack and reads "-".
                     ASSERT_EQ(std::nullopt, AddRack(m, 3, 0, 1, false));
                     // Both map entries are set explicitly so that they match the plant; otherwise
                     // map lines could join the expected list.
                     m.Cfg.MonInpMapTbl[3] = {0, 0};
                     m.Cfg.MonOutMapTbl[3] = {0, 10};
                 },
                 {"Rack 03 I/O Grp 0->3: - / monitored", "Rack 03 I/O Grp 0->7: monitored / -",
                  "R03_G2_S1: ANA4 BtrLen=4 BtwLen=6 / Discrete", "R03_G7_S0: GONE BtrLen=1 BtwLen=1 / -"}},
        DiffCase{"BtModuleTypeAndLengths",
                 [](RioModel& m) {
                     // BT modules are indexed by rack * 16 + group * 2 + slot, so 53 = 3 * 16 + 2
                     // * 2 + 1 is R03_G2_S1 and 62 is R03_G7_S0.
                     test::SetText(m.BtMod(53).Type, "ANA8");
                     m.BtMod(62).BtwLen = 2;
                 },
                 {"R03_G2_S1: ANA4 BtrLen=4 BtwLen=6 / ANA8 BtrLen=4 BtwLen=6",
                  "R03_G7_S0: GONE BtrLen=1 BtwLen=1 / GONE BtrLen=1 BtwLen=2"}},
        DiffCase{
            "BtModuleOnOneSide",
            [](RioModel& m) {
                UnmapBtModule(m, 53);
                m.BtMod(53).Flags = 0;
                test::DefineBt(m, 54, "NEW", 0, 0, {3, 0}, {kUnmapped, kUnmapped});
            },
            {"R03_G2_S1: ANA4 BtrLen=4 BtwLen=6 / Discrete", "R03_G3_S0: Discrete / NEW BtrLen=0 BtwLen=0"}},
        DiffCase{"MapEntries",
                 [](RioModel& m) {
                     m.Cfg.MonOutMapTbl[3] = {4, 238};
                     // Only Block changes. An unmapped block is enough for the offset to be
                     // printed as xxx too, whatever value it still holds.
                     m.Cfg.ActInpMapTbl[5].Block = kUnmapped;
                     m.Cfg.BtwMapTbl[90] = {2, 100};
                 },
                 {"Rack 03: MonOut:I0.Data[ 10] / MonOut:I4.Data[238]",
                  "Rack 05: ActInp:O0.Data[  0] / ActInp:Ox.Data[xxx]",
                  "R05_G5_S0: MonBTW:I2.Data[  0] / MonBTW:I2.Data[100]"}}),
    DiffCaseName);

// Every line names the item it belongs to, so the desktop program can select it.
TEST(ConfigDiffTest, DifferencesCarryTheirItemsTag) {
    RioModel a;
    test::BuildPlant(a);
    RioModel b = a;
    b.Cfg.Baud = 1;
    b.Cfg.MonInpMapTbl[3] = {3, 3};
    // Index 22 is the partial rack of rack 5 starting at quarter 2. Removing it takes away the
    // rack, the partial rack and the module in slot 90, which gives the last three tags.
    DeletePartialRack(b, 5 * 4 + 2);
    test::SetText(b.BtMod(53).Type, "X");
    std::vector<uint32_t> tags;
    for (const ConfigDifference& d : DiffConfigs(a, b)) tags.push_back(d.Tag);
    EXPECT_EQ((std::vector<uint32_t>{kRootTag, ItemTag(ItemKind::Rack, 3), ItemTag(ItemKind::ModuleSlot, 53),
                                     ItemTag(ItemKind::Rack, 5), ItemTag(ItemKind::PartialRack, 22),
                                     ItemTag(ItemKind::ModuleSlot, 90)}),
              tags);
}

// Two large configurations that differ everywhere are listed without a fault, one line per difference;
// a configuration equals itself.
TEST(ConfigDiffTest, LargestAgainstEmpty) {
    auto largest = std::make_unique<RioModel>();
    test::LargestModel(*largest);
    auto empty = std::make_unique<RioModel>();
    EXPECT_TRUE(DiffConfigs(*largest, *largest).empty());
    const auto differences = DiffConfigs(*largest, *empty);
    // The name, 63 racks, 63 partial racks and 1008 BT modules, each once.
    EXPECT_EQ(1u + 63u + 63u + 1008u, differences.size());
}

}  // namespace
}  // namespace velt
