#include <gtest/gtest.h>

#include <array>
#include <new>
#include <set>
#include <string>

#include "export/PlantFixture.h"
#include "model/BlockMap.h"
#include "model/ItemTag.h"
#include "model/RackEditing.h"

namespace velt {
namespace {

struct WordCase {
    bool Output;
    int Block;
    int Word;
    const char* Item;  // nullptr: the word is free
    const char* Address;
    uint32_t Tag;
};

// A map not built yet (a view's before its first build) has no owner for any word, and no tags.
// Made in memory full of other bytes, as a view's member would be, so that nothing is free by chance.
TEST(BlockMapTest, UnbuiltMapHasEveryWordFree) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): filled with non-zero bytes next, on purpose
    alignas(BlockMap) std::array<unsigned char, sizeof(BlockMap)> raw;
    raw.fill(0x55);
    const BlockMap* map = new (raw.data()) BlockMap;
    for (const bool output : {false, true})
        for (int block = 0; block < kBlockCount; ++block)
            for (const int word : {0, kBlockWords / 2, kBlockWords - 1})
                EXPECT_EQ(map->At(output, block, word), nullptr) << output << " " << block << " " << word;
    map->~BlockMap();
}

// The plant's words, owner by owner, at the first and last word of each entry and just beside them.
TEST(BlockMapTest, EachWordNamesItsOwner) {
    RioModel model;
    test::BuildPlant(model);
    const BlockMap map = BuildBlockMap(model);
    const uint32_t rack3 = ItemTag(ItemKind::Rack, 3);
    const uint32_t rack5 = ItemTag(ItemKind::Rack, 5);
    const uint32_t bt53 = ItemTag(ItemKind::ModuleSlot, 53);
    const uint32_t bt62 = ItemTag(ItemKind::ModuleSlot, 62);
    const uint32_t bt90 = ItemTag(ItemKind::ModuleSlot, 90);
    const WordCase cases[] = {
        {false, 0, 0, "Rack 03", "MonInp:I0.Data[  0]", rack3},
        {false, 0, 9, "Rack 03", "MonInp:I0.Data[  0]", rack3},
        {false, 0, 10, "Rack 03", "MonOut:I0.Data[ 10]", rack3},
        {false, 0, 29, "Rack 05", "MonOut:I0.Data[ 20]", rack5},
        {false, 0, 30, nullptr, nullptr, 0},
        {false, 1, 0, "R03_G2_S1 ANA4", "MonBTW:I1.Data[  0]", bt53},
        {false, 1, 7, "R03_G2_S1 ANA4", "MonBTW:I1.Data[  0]", bt53},
        {false, 1, 8, "R03_G2_S1 ANA4", "MonBTR:I1.Data[  8]", bt53},
        {false, 1, 13, "R03_G2_S1 ANA4", "MonBTR:I1.Data[  8]", bt53},
        {false, 1, 14, nullptr, nullptr, 0},
        {false, 2, 2, "R05_G5_S0 ACT2", "MonBTW:I2.Data[  0]", bt90},
        {false, 2, 3, "R03_G7_S0 GONE", "MonBTW:I2.Data[  3]", bt62},
        {false, 2, 8, "R03_G7_S0 GONE", "MonBTR:I2.Data[  6]", bt62},
        {false, 2, 9, nullptr, nullptr, 0},
        {false, 14, 247, nullptr, nullptr, 0},
        {true, 0, 0, "Rack 05", "ActInp:O0.Data[  0]", rack5},
        {true, 0, 9, "Rack 05", "ActInp:O0.Data[  0]", rack5},
        {true, 0, 10, nullptr, nullptr, 0},
        {true, 1, 3, "R05_G5_S0 ACT2", "ActBTR:O1.Data[  0]", bt90},
        {true, 1, 4, nullptr, nullptr, 0},
    };
    for (const WordCase& c : cases) {
        const std::string where =
            std::string(c.Output ? "O" : "I") + std::to_string(c.Block) + " word " + std::to_string(c.Word);
        const BlockMapEntry* e = map.At(c.Output, c.Block, c.Word);
        if (c.Item == nullptr) {
            EXPECT_EQ(nullptr, e) << where;
            continue;
        }
        ASSERT_NE(nullptr, e) << where;
        EXPECT_EQ(c.Item, e->Item) << where;
        EXPECT_EQ(c.Address, e->Address) << where;
        EXPECT_EQ(c.Tag, e->Tag) << where;
        EXPECT_EQ(ItemColour(c.Tag), e->Colour) << where;
    }
}

TEST(BlockMapTest, SummariesCountWordsEntriesAndTags) {
    RioModel model;
    test::BuildPlant(model);
    const BlockMap map = BuildBlockMap(model);
    EXPECT_EQ(3, map.InpTags);
    EXPECT_EQ(2, map.OutTags);
    const int inpWords[kBlockCount] = {30, 14, 9};
    const int inpEntries[kBlockCount] = {3, 2, 3};
    const int outWords[kBlockCount] = {10, 4};
    const int outEntries[kBlockCount] = {1, 1};
    for (size_t b = 0; b < kBlockCount; ++b) {
        EXPECT_EQ(inpWords[b], map.InpBlocks[b].WordsUsed) << "I" << b;
        EXPECT_EQ(inpEntries[b], map.InpBlocks[b].Entries) << "I" << b;
        EXPECT_EQ(outWords[b], map.OutBlocks[b].WordsUsed) << "O" << b;
        EXPECT_EQ(outEntries[b], map.OutBlocks[b].Entries) << "O" << b;
    }
    // Input blocks first, each by block and offset.
    ASSERT_EQ(10u, map.Entries.size());
    EXPECT_EQ("MonInp:I0.Data[  0]", map.Entries.front().Address);
    EXPECT_EQ("MonBTR:I2.Data[  6]", map.Entries[7].Address);
    EXPECT_EQ("ActBTR:O1.Data[  0]", map.Entries.back().Address);
}

// An item keeps its colour when the rest of the configuration changes; racks and BT modules never
// share one, and neighbouring racks or BT modules differ.
TEST(BlockMapTest, ColoursAreStableAndApart) {
    RioModel model;
    test::BuildPlant(model);
    const BlockMap before = BuildBlockMap(model);
    ASSERT_EQ(std::nullopt, AddRack(model, 1, 0, 3, false));
    MapEntry& out1 = model.Cfg.MonOutMapTbl[1];
    out1 = {0, 100};
    model.ClxInpMark(10, 0, 100);
    const BlockMap after = BuildBlockMap(model);
    for (const BlockMapEntry& e : before.Entries) {
        const BlockMapEntry* same = after.At(IsOutputEntry(e.Kind), e.Block, e.Offset);
        ASSERT_NE(nullptr, same);
        EXPECT_EQ(e.Colour, same->Colour) << e.Address;
    }
    std::set<int> rackColours;
    std::set<int> btColours;
    for (int r = 0; r < kRackCount; ++r) rackColours.insert(ItemColour(ItemTag(ItemKind::Rack, r)));
    for (int m = 0; m < kBtModCount; ++m) btColours.insert(ItemColour(ItemTag(ItemKind::ModuleSlot, m)));
    for (int c : rackColours) EXPECT_EQ(0u, btColours.count(c)) << c;
    EXPECT_EQ(static_cast<size_t>(kBlockMapColourCount), rackColours.size() + btColours.size());
    for (int r = 1; r < kRackCount; ++r)
        EXPECT_NE(ItemColour(ItemTag(ItemKind::Rack, r)), ItemColour(ItemTag(ItemKind::Rack, r - 1)));
    for (int m = 1; m < kBtModCount; ++m)
        EXPECT_NE(ItemColour(ItemTag(ItemKind::ModuleSlot, m)),
                  ItemColour(ItemTag(ItemKind::ModuleSlot, m - 1)));
}

// The texts the map shows: the side headings, each block's words in use, and under the pointer the
// word's item with its entry's address and extent, or that the word is free.
TEST(BlockMapTest, CaptionsAndWordTexts) {
    RioModel model;
    test::BuildPlant(model);
    const BlockMap map = BuildBlockMap(model);
    EXPECT_EQ("Input blocks (InpTags:3)", SideCaption(map, false));
    EXPECT_EQ("Output blocks (OutTags:2)", SideCaption(map, true));
    EXPECT_EQ("I0   30/248", BlockCaption(map, false, 0));
    EXPECT_EQ("O1    4/248", BlockCaption(map, true, 1));
    EXPECT_EQ("I14   0/248", BlockCaption(map, false, 14));
    const struct {
        bool Output;
        int Block;
        int Word;
        const char* Text;
    } cases[] = {
        {false, 0, 0, "Rack 03  MonInp:I0.Data[  0]  I0 words 0-9"},
        {false, 0, 9, "Rack 03  MonInp:I0.Data[  0]  I0 words 0-9"},
        {false, 0, 10, "Rack 03  MonOut:I0.Data[ 10]  I0 words 10-19"},
        {false, 0, 30, "I0 word 30: free"},
        {false, 1, 13, "R03_G2_S1 ANA4  MonBTR:I1.Data[  8]  I1 words 8-13"},
        {true, 1, 3, "R05_G5_S0 ACT2  ActBTR:O1.Data[  0]  O1 words 0-3"},
        {true, 14, 247, "O14 word 247: free"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Text, WordText(map, c.Output, c.Block, c.Word));
}

TEST(BlockMapTest, EmptyConfigurationHasNoEntries) {
    RioModel model;
    const BlockMap map = BuildBlockMap(model);
    EXPECT_TRUE(map.Entries.empty());
    EXPECT_EQ(1, map.InpTags);
    EXPECT_EQ(1, map.OutTags);
    for (int b = 0; b < kBlockCount; ++b)
        for (int w = 0; w < kBlockWords; ++w) ASSERT_EQ(nullptr, map.At(false, b, w));
}

}  // namespace
}  // namespace velt
