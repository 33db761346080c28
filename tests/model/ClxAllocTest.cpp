/*
 * Checks the first-fit search of ClxInpAlloc and ClxOutAlloc, which put a run of words into the
 * first gap within a single block, mark it used and report its place in a MapEntry. A plain search
 * over every offset serves as the reference for random occupancy on the input side. Fixed cases
 * then cover the block edges on both sides, and two tests look at a sequence of allocations and at
 * a full side. A refused request must leave the entry as it was.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "model/ClxAlloc.h"

namespace velt {
namespace {

// First fit as defined: every offset of every block in turn, tested with ClxInpIsFree.
std::optional<MapEntry> ReferenceFit(const RioModel& model, unsigned words) {
    // Longer runs fit in no block. The check also keeps `words` within a uint8_t for the casts
    // below.
    if (words > kBlockWords) return std::nullopt;
    for (unsigned b = 0; b < kBlockCount; ++b)
        for (unsigned o = 0; o + words <= kBlockWords; ++o)
            if (model.ClxInpIsFree(static_cast<uint8_t>(words), static_cast<uint8_t>(b),
                                   static_cast<uint8_t>(o)))
                return MapEntry{static_cast<uint8_t>(b), static_cast<uint8_t>(o)};
    return std::nullopt;
}

TEST(ClxAlloc, FindsTheSamePlaceAsTestingEveryOffset) {
    // Fixed, and mt19937 gives the same sequence on each platform, so a failing round can be
    // repeated from the message.
    const unsigned seed = 20261216;
    std::mt19937 rng(seed);
    for (int round = 0; round < 400; ++round) {
        RioModel model;
        const int density = static_cast<int>(rng() % 100);  // percent of used words
        for (auto& w : model.ClxInpUse) w = (static_cast<int>(rng() % 100) < density) ? 1 : 0;
        // Usually 1 to 66 words, 66 being the largest module entry (64 + 2). Every 50th round asks
        // for a whole block, which random sizes would not reach.
        const auto words = static_cast<unsigned>(round % 50 == 0 ? 248 : 1 + rng() % 66);
        const auto expected = ReferenceFit(model, words);
        const RioModel before = model;
        MapEntry e{kUnmapped, kUnmapped};
        const bool placed = ClxInpAlloc(model, static_cast<uint8_t>(words), e);
        ASSERT_EQ(expected.has_value(), placed) << "seed " << seed << " round " << round;
        if (!placed) {
            EXPECT_EQ(kUnmapped, e.Block);
            // A refusal must not leave part of a run marked.
            EXPECT_EQ(before.ClxInpUse, model.ClxInpUse);
            continue;
        }
        ASSERT_EQ(expected->Block, e.Block) << "seed " << seed << " round " << round;
        ASSERT_EQ(expected->Offset, e.Offset) << "seed " << seed << " round " << round;
        // Compares the whole side, so a word marked outside the run shows up as well as one missed
        // inside it. A run placed at block 1, offset 0 starts at index 248.
        for (size_t k = 0; k < model.ClxInpUse.size(); ++k) {
            // cppcheck-suppress redundantAssignment ; a read of e.Block, which ClxInpAlloc filled in
            const size_t first = e.Block * size_t{kBlockWords} + e.Offset;
            const uint8_t want = (k >= first && k < first + words) ? 1 : before.ClxInpUse[k];
            ASSERT_EQ(want, model.ClxInpUse[k]) << "word " << k;
        }
        EXPECT_EQ(before.ClxOutUse, model.ClxOutUse);
    }
}

struct FitCase {
    const char* name;
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }
    int usedWords;  // words 0..usedWords-1 of block 0 are used beforehand
    unsigned words;
    bool placed;
    uint8_t block;
    uint8_t offset;
};

class ClxAllocFit : public ::testing::TestWithParam<FitCase> {};

// Each case runs once per side with the same expectation, since both allocators must follow the
// same rule.
TEST_P(ClxAllocFit, PlacesFirstFit) {
    const FitCase& c = GetParam();
    for (bool outputSide : {false, true}) {
        RioModel model;
        ClxUseTable& use = outputSide ? model.ClxOutUse : model.ClxInpUse;
        for (int w = 0; w < c.usedWords; ++w) use[static_cast<size_t>(w)] = 1;
        // 0x55 is an arbitrary mark that shows whether a refused call wrote the offset.
        MapEntry e{kUnmapped, 0x55};
        const auto n = static_cast<uint8_t>(c.words);
        const bool placed = outputSide ? ClxOutAlloc(model, n, e) : ClxInpAlloc(model, n, e);
        ASSERT_EQ(c.placed, placed) << c.name;
        const ClxUseTable& other = outputSide ? model.ClxInpUse : model.ClxOutUse;
        EXPECT_EQ(ClxUseTable{}, other) << c.name << ": the other side must stay untouched";
        if (!placed) {
            EXPECT_EQ(kUnmapped, e.Block);
            EXPECT_EQ(0x55, e.Offset);
            continue;
        }
        EXPECT_EQ(c.block, e.Block) << c.name;
        EXPECT_EQ(c.offset, e.Offset) << c.name;
    }
}

// The cases sit in pairs around the block end: 182 + 66 = 248 still fits, 183 + 66 = 249 moves to
// block 1. Test names are built from the index because GoogleTest does not accept the spaces in
// these texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClxAllocFit,
    ::testing::Values(FitCase{"empty side, rack entry", 0, 10, true, 0, 0},
                      FitCase{"66 words fit at offset 182 at the latest", 182, 66, true, 0, 182},
                      FitCase{"66 words behind word 182 go to the next block", 183, 66, true, 1, 0},
                      FitCase{"eight words fill the tail of block 0", 240, 8, true, 0, 240},
                      FitCase{"nine words do not fit the tail", 240, 9, true, 1, 0},
                      FitCase{"a whole block", 0, 248, true, 0, 0},
                      FitCase{"a whole block behind a used word", 1, 248, true, 1, 0},
                      FitCase{"more than a block never fits", 0, 249, false, 0, 0},
                      FitCase{"two words, the smallest BT entry", 247, 2, true, 1, 0}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// 24 entries of ten words use 240 of the 248, and the 25th goes to block 1. The eight-word request
// then lands back in block 0 at 240, which a search continuing from the last place would miss.
TEST(ClxAlloc, TwentyFourRackEntriesFillBlockZeroAndTheRestWaitsForSmallEntries) {
    RioModel model;
    MapEntry e{};
    for (int k = 0; k < 24; ++k) {
        ASSERT_TRUE(ClxInpAlloc(model, 10, e));
        EXPECT_EQ(0, e.Block);
        EXPECT_EQ(10 * k, e.Offset);
    }
    ASSERT_TRUE(ClxInpAlloc(model, 10, e));
    EXPECT_EQ(1, e.Block);
    EXPECT_EQ(0, e.Offset);
    ASSERT_TRUE(ClxInpAlloc(model, 8, e));
    EXPECT_EQ(0, e.Block);
    EXPECT_EQ(240, e.Offset);
}

TEST(ClxAlloc, FullSideRefusesAndLeavesTheEntry) {
    RioModel model;
    model.ClxOutUse.fill(1);
    // Starts with a mapped address, so a refusal that reset the entry to kUnmapped would be
    // noticed.
    MapEntry e{3, 7};
    EXPECT_FALSE(ClxOutAlloc(model, 2, e));
    EXPECT_EQ(3, e.Block);
    EXPECT_EQ(7, e.Offset);
}

}  // namespace
}  // namespace velt
