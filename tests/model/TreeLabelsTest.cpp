/*
 * Pins the exact texts, icons, tags and order of the configuration tree. Label cases come from a
 * table that pairs a setup with the label function to call; separate tests cover tag encoding,
 * icon numbers and the full list from ListTree. Rack numbers in labels are octal, while blocks and
 * offsets are decimal, with offsets padded to three characters. An unmapped entry shows x in place
 * of its numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/RackEditing.h"
#include "model/TreeLabels.h"
#include "support/BtModuleEdit.h"

namespace velt {
namespace {

void Rack(RioModel& m, int rack, int qs, int qe, bool active) {
    ASSERT_FALSE(AddRack(m, rack, qs, qe, active));
}

// The kind sits in the top byte and the index in the low bits: 1007 is 0x3EF, so a module slot
// gets 0x040003EF.
TEST(ItemTag, EncodesKindAndIndex) {
    EXPECT_EQ(0x01000000u, kRootTag);
    EXPECT_EQ(0x0200003Eu, ItemTag(ItemKind::Rack, 62));
    EXPECT_EQ(0x030000FBu, ItemTag(ItemKind::PartialRack, 251));
    EXPECT_EQ(0x040003EFu, ItemTag(ItemKind::ModuleSlot, 1007));
    EXPECT_EQ(ItemKind::ModuleSlot, TagKind(0x040003EFu));
    EXPECT_EQ(1007, TagIndex(0x040003EFu));
    EXPECT_EQ(62, TagIndex(0x0200003Eu));
    // Only the low byte names a rack or partial rack; only the low 12 bits a slot.
    EXPECT_EQ(0x05, TagIndex(0x03000F05u));
    EXPECT_EQ(0x005, TagIndex(0x0400F005u));
    // The root has no index, so stray low bits in its tag are ignored.
    EXPECT_EQ(0, TagIndex(0x01000007u));
}

struct LabelCase {
    const char* name;
    friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(RioModel&)> setup;
    // Root cases pass RootLabel itself; the others wrap a label function in a lambda that fixes
    // the rack, partial rack or slot index.
    std::function<std::string(const RioModel&)> label;
    std::string expected;
};

const std::vector<LabelCase>& AllCases() {
    static const std::vector<LabelCase> table = {
        {"RootAfterReset", [](RioModel&) {}, RootLabel, "RIO Config - [] - Auto Baud - InpTags:1 OutTags:1"},
        {"RootBaud57kHasTwoBlanks",
         [](RioModel& m) {
             // The two-digit rate is padded to the width of the three-digit ones, hence the second
             // blank in the expected text.
             m.Cfg.Baud = 0;
             std::strcpy(m.Cfg.VeltName.data(), "Line 4");
         },
         RootLabel, "RIO Config - [Line 4] -  57k Baud - InpTags:1 OutTags:1"},
        {"RootBaudUsesLowTwoBits", [](RioModel& m) { m.Cfg.Baud = 0x106; }, RootLabel,
         "RIO Config - [] - 230k Baud - InpTags:1 OutTags:1"},
        {"RootCountsTagsUpToHighestUsedBlock",
         [](RioModel& m) {
             // The input count is the highest used block plus one, so a mark in block 6 gives 7
             // although the blocks below are empty. The output mark in block 0 gives 1, the same
             // as an empty model shows.
             m.ClxInpMark(1, 6, 247);
             m.ClxOutMark(3, 0, 0);
         },
         RootLabel, "RIO Config - [] - Auto Baud - InpTags:7 OutTags:1"},
        {"RootNameWithoutTerminatorStopsAtField",
         [](RioModel& m) { std::memset(m.Cfg.VeltName.data(), 'A', 32); }, RootLabel,
         "RIO Config - [" + std::string(32, 'A') + "] - Auto Baud - InpTags:1 OutTags:1"},
        {"MonitoredRackUnmapped", [](RioModel& m) { Rack(m, 0, 0, 3, false); },
         [](const RioModel& m) { return RackLabel(m, 0); },
         "Rack 00 - MonOut:Ix.Data[xxx] - MonInp:Ix.Data[xxx]"},
        {"ActiveRackUnmapped", [](RioModel& m) { Rack(m, 0, 0, 3, true); },
         [](const RioModel& m) { return RackLabel(m, 0); },
         "Rack 00 - MonOut:Ix.Data[xxx] - ActInp:Ox.Data[xxx]"},
        {"MixedRackMappedIsOctal",
         [](RioModel& m) {
             // Quarter 0 is monitored and quarters 1 to 3 are active, so the label must carry both
             // input parts.
             Rack(m, 8, 0, 0, false);
             Rack(m, 8, 1, 3, true);
             m.Cfg.MonOutMapTbl[8] = {2, 5};
             m.Cfg.MonInpMapTbl[8] = {14, 238};
             // Block 0 with offset 0 is a valid mapping and must not be shown as unmapped.
             m.Cfg.ActInpMapTbl[8] = {0, 0};
         },
         [](const RioModel& m) { return RackLabel(m, 8); },
         "Rack 10 - MonOut:I2.Data[  5] - MonInp:I14.Data[238] - ActInp:O0.Data[  0]"},
        {"LastRack", [](RioModel& m) { Rack(m, 62, 3, 3, false); },
         [](const RioModel& m) { return RackLabel(m, 62); },
         "Rack 76 - MonOut:Ix.Data[xxx] - MonInp:Ix.Data[xxx]"},
        {"PartialRack", [](RioModel& m) { Rack(m, 3, 1, 2, false); },
         [](const RioModel& m) { return PartialRackLabel(m, 13); }, "Rack 03 I/O Grp 2->5"},
        {"DiscreteSlot", [](RioModel&) {}, [](const RioModel& m) { return ModuleSlotLabel(m, 1007); },
         "R76_G7_S1: Discrete"},
        {"MonitoredBtSlot",
         [](RioModel& m) {
             Rack(m, 8, 0, 3, false);
             // 8 * 16 + 5 is rack 8, group 2, slot 1, shown as R10_G2_S1. Only the read entry is
             // mapped below, so the write part keeps its x marks.
             test::StoreBtModule(m, 8 * 16 + 5, "1771-IFE", 20, 4);
             m.Cfg.BtrMapTbl[8 * 16 + 5] = {1, 40};
         },
         [](const RioModel& m) { return ModuleSlotLabel(m, 8 * 16 + 5); },
         "R10_G2_S1: 1771-IFE - MonBTW:Ix.Data[xxx] - MonBTR:I1.Data[ 40]"},
        {"ActiveBtSlot",
         [](RioModel& m) {
             // Quarters 2 to 3 cover groups 4 to 7, so position 15 (group 7, slot 1) lies in the
             // active part. Its read data then comes from an output block, while its write data is
             // still labelled as monitored.
             Rack(m, 0, 2, 3, true);
             test::StoreBtModule(m, 15, "BT-Module", 2, 2);
             m.Cfg.BtwMapTbl[15] = {0, 100};
         },
         [](const RioModel& m) { return ModuleSlotLabel(m, 15); },
         "R00_G7_S1: BT-Module - MonBTW:I0.Data[100] - ActBTR:Ox.Data[xxx]"},
        {"BtTypeWithoutTerminator",
         [](RioModel& m) {
             Rack(m, 0, 0, 3, false);
             test::StoreBtModule(m, 0, "X", 2, 2);
             // All 16 characters are overwritten, leaving no terminator; the label must end at the
             // field's size instead of running into the next field.
             std::memset(m.BtMod(0).Type.data(), 'T', 16);
         },
         [](const RioModel& m) { return ModuleSlotLabel(m, 0); },
         "R00_G0_S0: TTTTTTTTTTTTTTTT - MonBTW:Ix.Data[xxx] - MonBTR:Ix.Data[xxx]"},
    };
    return table;
}

class TreeLabelCases : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TreeLabelCases, LabelIsExact) {
    RioModel model;
    GetParam().setup(model);
    EXPECT_EQ(GetParam().expected, GetParam().label(model));
}

INSTANTIATE_TEST_SUITE_P(Cases, TreeLabelCases, ::testing::ValuesIn(AllCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PartialRackIcon, EveryGroupMask) {
    // The ten contiguous quarter ranges are numbered by their last quarter, then from the shortest
    // range to the longest. A mask that is no such range, like 0x00 or 0x33, falls back to icon 1.
    const std::pair<uint8_t, int> cases[] = {{0x03, 1}, {0x0C, 2},  {0x0F, 3}, {0x30, 4},
                                             {0x3C, 5}, {0x3F, 6},  {0xC0, 7}, {0xF0, 8},
                                             {0xFC, 9}, {0xFF, 10}, {0x00, 1}, {0x33, 1}};
    for (auto [mask, icon] : cases) EXPECT_EQ(icon, PartialRackIcon(mask)) << int{mask};
}

TEST(TreeIcons, FollowModeAndContents) {
    RioModel model;
    Rack(model, 3, 1, 2, false);
    Rack(model, 4, 1, 2, true);
    Rack(model, 5, 0, 0, true);
    test::StoreBtModule(model, 3 * 16 + 4, "T", 1, 1);
    // Partial rack 13 is rack 3 * 4 + first quarter 1. Groups 2 to 5 give icon 5; the same groups
    // in active mode, in the next line, give 5 + 13 = 18.
    EXPECT_EQ(5, PartialRackIconIndex(model, 13));
    EXPECT_EQ(18, PartialRackIconIndex(model, 17));
    EXPECT_EQ(14, PartialRackIconIndex(model, 20));
    EXPECT_EQ(kIconMonitoredRack, RackIconIndex(model, 3));
    EXPECT_EQ(kIconActiveRack, RackIconIndex(model, 4));
    EXPECT_EQ(kIconBtSlot, ModuleSlotIconIndex(model, 3 * 16 + 4));
    EXPECT_EQ(kIconDiscreteSlot, ModuleSlotIconIndex(model, 3 * 16 + 5));
}

TEST(ListTree, ShapeAndOrder) {
    RioModel model;
    // Racks and partial racks are added out of order, so the list must follow their position and
    // not the order of insertion.
    Rack(model, 9, 0, 0, false);
    Rack(model, 3, 2, 3, true);
    Rack(model, 3, 0, 1, false);
    const auto items = ListTree(model);
    // root; rack 3 with 2 partial racks of 8 slots each; rack 9 with one partial rack of 4 slots
    ASSERT_EQ(1u + 1 + 1 + 8 + 1 + 8 + 1 + 1 + 4, items.size());
    EXPECT_EQ(kRootTag, items[0].Tag);
    EXPECT_EQ(0, items[0].Level);
    EXPECT_EQ(ItemTag(ItemKind::Rack, 3), items[1].Tag);
    EXPECT_EQ(ItemTag(ItemKind::PartialRack, 12), items[2].Tag);
    EXPECT_EQ(ItemTag(ItemKind::ModuleSlot, 48), items[3].Tag);
    EXPECT_EQ(ItemTag(ItemKind::ModuleSlot, 55), items[10].Tag);
    // 14 = 3 * 4 + 2, the part of rack 3 that starts at quarter 2; its slots run from 56 to 63.
    EXPECT_EQ(ItemTag(ItemKind::PartialRack, 14), items[11].Tag);
    EXPECT_EQ(ItemTag(ItemKind::ModuleSlot, 63), items[19].Tag);
    EXPECT_EQ(ItemTag(ItemKind::Rack, 9), items[20].Tag);
    EXPECT_EQ("Rack 11 - MonOut:Ix.Data[xxx] - MonInp:Ix.Data[xxx]", items[20].Label);
    // One quarter is two groups of two slots, so rack 9 ends at 9 * 16 + 3 = 147.
    EXPECT_EQ(ItemTag(ItemKind::ModuleSlot, 147), items.back().Tag);
    EXPECT_EQ("R11_G1_S1: Discrete", items.back().Label);
    for (const TreeItem& it : items) {
        // Kinds count from 1 at the root, so the level is the kind less one: root 0, rack 1,
        // partial rack 2, slot 3.
        const int wantLevel = static_cast<int>(TagKind(it.Tag)) - 1;
        EXPECT_EQ(wantLevel, it.Level) << it.Label;
    }
    // Rack 3 has a monitored and an active half; the active half alone is enough for the active
    // icon.
    EXPECT_EQ(kIconActiveRack, items[1].Icon);
    EXPECT_EQ(21, items[11].Icon);  // active groups 4-7: monitored index 8, plus 13
}

}  // namespace
}  // namespace velt
