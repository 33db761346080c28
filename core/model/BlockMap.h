#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/MapEntries.h"
#include "model/RioModel.h"

namespace velt {

// Colours of the block map: racks take indexes 0-3, BT modules 4-15, each by its number, so an item
// keeps its colour across edits and neighbours in index order differ.
inline constexpr int kBlockMapColourCount = 16;
int ItemColour(uint32_t tag);
// The colour of an index as "#rrggbb", light enough to print text on.
const char* BlockMapColourHex(int colour);

// One mapped entry as the block map shows it.
struct BlockMapEntry {
    uint32_t Tag;  // the rack or module slot that owns the words
    EntryKind Kind;
    uint8_t Block;
    uint8_t Offset;
    uint8_t Words;
    std::string Address;  // as in the tree label: "MonOut:I0.Data[ 30]"
    std::string Item;     // "Rack 00", or "R00_G2_S0 AnaIn8" for a BT module
    int Colour;
};

struct BlockSummary {
    int WordsUsed = 0;  // from the occupancy table
    int Entries = 0;
};

// Which item owns each word of the 15 input and 15 output blocks.
struct BlockMap {
    // Every word free. Not constexpr: the optimiser then expanded the table into thousands of single
    // stores in every function that makes a map, and took twenty seconds over this file alone.
    static std::array<int16_t, kClxUseSize> AllFree();

    // Every mapped entry, the input blocks first, then the output blocks, each by block and offset.
    std::vector<BlockMapEntry> Entries;
    // For each word (block * 248 + word) the index of its entry in Entries, or -1 when free. A map not
    // yet built has every word free, so a view asked before its first build shows nothing.
    std::array<int16_t, kClxUseSize> InpOwner = AllFree();
    std::array<int16_t, kClxUseSize> OutOwner = AllFree();
    std::array<BlockSummary, kBlockCount> InpBlocks{};
    std::array<BlockSummary, kBlockCount> OutBlocks{};
    // The tags the CLX program needs: ClxInpHighBlock + 1 and ClxOutHighBlock + 1, as in the root label.
    int InpTags = 1;
    int OutTags = 1;

    // The entry that owns a word, or nullptr for a free word.
    [[nodiscard]] const BlockMapEntry* At(bool output, int block, int word) const;
};

BlockMap BuildBlockMap(const RioModel& model);

// The heading of one side: "Input blocks (InpTags:3)".
std::string SideCaption(const BlockMap& map, bool output);
// A block's name and words in use: "I0  164/248".
std::string BlockCaption(const BlockMap& map, bool output, int block);
// What a word is, as the map names it under the pointer: its item, the entry's address as the tree
// label shows it and the words the entry takes ("Rack 03  MonInp:I0.Data[  0]  I0 words 0-9"), or
// "I0 word 30: free".
std::string WordText(const BlockMap& map, bool output, int block, int word);

}  // namespace velt
