/*
 * Builds the picture of which item owns which word of the blocks, and the texts shown with it.
 * BuildBlockMap gathers the mapped entries, sorts them and writes each entry's index into the
 * owner table of its side; At and WordText look words up there. The counts of words in use come
 * from the model's occupancy tables instead, so they do not depend on the entries.
 */
#include "model/BlockMap.h"

#include <algorithm>

#include "model/ImageText.h"
#include "model/ItemTag.h"
#include "platform/Format.h"

namespace velt {

// Rack 6 gets 6 % 4 = 2 and BT module 13 gets 4 + 13 % 12 = 5, so the two kinds share no colour.
int ItemColour(uint32_t tag) {
    if (TagKind(tag) == ItemKind::Rack) return TagIndex(tag) % 4;
    return 4 + TagIndex(tag) % (kBlockMapColourCount - 4);
}

const char* BlockMapColourHex(int colour) {
    // Greys and blue-greys for the racks; twelve distinct pastels for the BT modules.
    static constexpr const char* kColours[kBlockMapColourCount] = {
        "#c8ccd4", "#a9b4c2", "#d9d2c5", "#b8c4b0", "#f4a6a6", "#f7c68f", "#f2e68a", "#b9e08c",
        "#8fd6b3", "#8ed3e6", "#9fb8f0", "#c3a6ee", "#eaa6dc", "#e0c0a0", "#c9e6a6", "#a6e0dc"};
    // The modulo wraps an index of 16 to 0, so the look-up stays inside the table.
    return kColours[static_cast<size_t>(colour) % kBlockMapColourCount];
}

namespace {

std::string ItemText(const RioModel& model, uint32_t tag) {
    if (TagKind(tag) == ItemKind::Rack) return RackName(TagIndex(tag));
    return SlotName(TagIndex(tag)) + " " + FieldText(model.BtMod(TagIndex(tag)).Type);
}

void Summarise(const ClxUseTable& use, std::array<BlockSummary, kBlockCount>& blocks) {
    for (int b = 0; b < kBlockCount; ++b) {
        const auto first = use.begin() + static_cast<std::ptrdiff_t>(b) * kBlockWords;
        blocks[static_cast<size_t>(b)].WordsUsed =
            static_cast<int>(std::count_if(first, first + kBlockWords, [](uint8_t w) { return w != 0; }));
    }
}

}  // namespace

const BlockMapEntry* BlockMap::At(bool output, int block, int word) const {
    // cppcheck-suppress constVariable ; already a reference to const (the array of either side)
    const auto& owner = output ? OutOwner : InpOwner;
    // Blocks lie one after another: word 10 of block 2 is at 2 * 248 + 10 = 506. Neither number is
    // checked here, so callers must keep both in range.
    const int16_t k = owner[static_cast<size_t>(block) * size_t{kBlockWords} + static_cast<size_t>(word)];
    // The pointer refers into Entries and is valid only while that vector is unchanged.
    return k < 0 ? nullptr : &Entries[static_cast<size_t>(k)];
}

std::array<int16_t, kClxUseSize> BlockMap::AllFree() {
    std::array<int16_t, kClxUseSize> words{};
    words.fill(-1);
    return words;
}

BlockMap BuildBlockMap(const RioModel& model) {
    BlockMap map;
    for (const ItemEntry& e : ListItemEntries(model)) {
        if (!e.Entry.IsMapped()) continue;
        map.Entries.push_back({e.Tag, e.Kind, e.Entry.Block, e.Entry.Offset, e.Words,
                               EntryAddress(e.Kind, e.Entry), ItemText(model, e.Tag), ItemColour(e.Tag)});
    }
    // Must precede the owner loop, which stores positions in Entries; sorting afterwards would
    // make them name other entries.
    std::stable_sort(map.Entries.begin(), map.Entries.end(),
                     [](const BlockMapEntry& a, const BlockMapEntry& b) {
                         const bool ao = IsOutputEntry(a.Kind);
                         const bool bo = IsOutputEntry(b.Kind);
                         if (ao != bo) return !ao;
                         if (a.Block != b.Block) return a.Block < b.Block;
                         return a.Offset < b.Offset;
                     });
    map.InpOwner.fill(-1);
    map.OutOwner.fill(-1);
    for (size_t k = 0; k < map.Entries.size(); ++k) {
        const BlockMapEntry& e = map.Entries[k];
        const bool output = IsOutputEntry(e.Kind);
        auto& owner = output ? map.OutOwner : map.InpOwner;
        // The model keeps every range inside its block; the bound guards against an image that does not.
        const int end = std::min(e.Offset + e.Words, kBlockWords);
        // Should two ranges overlap, the later entry in the sorted order takes the shared words.
        for (int w = e.Offset; w < end; ++w)
            owner[size_t{e.Block} * size_t{kBlockWords} + static_cast<size_t>(w)] = static_cast<int16_t>(k);
        ++(output ? map.OutBlocks : map.InpBlocks)[e.Block].Entries;
    }
    Summarise(model.ClxInpUse, map.InpBlocks);
    Summarise(model.ClxOutUse, map.OutBlocks);
    // Block numbers start at 0, so a highest block of 2 means 3 tags.
    map.InpTags = ClxHighBlock(model.ClxInpUse) + 1;
    map.OutTags = ClxHighBlock(model.ClxOutUse) + 1;
    return map;
}

std::string SideCaption(const BlockMap& map, bool output) {
    return Format("%s blocks (%s:%d)", output ? "Output" : "Input", output ? "OutTags" : "InpTags",
                  output ? map.OutTags : map.InpTags);
}

std::string BlockCaption(const BlockMap& map, bool output, int block) {
    const BlockSummary& s = (output ? map.OutBlocks : map.InpBlocks)[static_cast<size_t>(block)];
    return Format("%c%-2d %3d/%d", output ? 'O' : 'I', block, s.WordsUsed, kBlockWords);
}

std::string WordText(const BlockMap& map, bool output, int block, int word) {
    const char side = output ? 'O' : 'I';
    const BlockMapEntry* e = map.At(output, block, word);
    if (e == nullptr) return Format("%c%d word %d: free", side, block, word);
    // An entry at offset 10 with 10 words shows as 10-19; the 1u makes the last word's number
    // unsigned, as %u expects.
    return Format("%s  %s  %c%d words %u-%u", e->Item.c_str(), e->Address.c_str(), side, block, e->Offset,
                  e->Offset + e->Words - 1u);
}

}  // namespace velt
