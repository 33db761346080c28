/*
 * Checks how space is divided between a dock and a tree, on the first start and when a saved split
 * meets a window of another size. The first start is tested by bounds over several extents, the
 * restored split by a table of exact results; both also cover having no space.
 */
#include "settings/DockSplit.h"

#include <gtest/gtest.h>

#include <climits>

namespace velt {
namespace {

TEST(DockSplit, FirstStartLeavesTheTreeAtLeastTwiceTheDock) {
    for (int space : {1, 2, 3, 100, 301, 354, 355, 356, 2000}) {
        SCOPED_TRACE(space);
        const int dock = FirstStartDockExtent(space);
        // Together the two bounds allow only a third, rounded down. For 355, a dock of 118 leaves
        // 237, which is at least 236, and 3 * 118 + 2 = 356 reaches 355; 117 would reach only 353.
        EXPECT_GE(space - dock, 2 * dock);
        // No more than a pixel or two given away beyond the third.
        EXPECT_GE(3 * dock + 2, space);
    }
    EXPECT_EQ(0, FirstStartDockExtent(0));
    EXPECT_EQ(0, FirstStartDockExtent(-40));
}

struct RestoreCase {
    const char* What = "";
    DockSplit Saved;
    int Space = 0;
    std::optional<int> Dock;
};

// For {700, 224} in 600 the dock gets 600 - 224 = 376. In 354 that would leave it 130, so it gets
// half, 177. For {224, 700} the share counts: 354 * 224 / 924, rounded down to 85. The INT_MAX row
// has a sum that does not fit an int.
const RestoreCase kRestoreCases[] = {
    {"same window: kept", {220, 134}, 354, 220},
    {"larger window: the tree gets the rest", {220, 134}, 900, 220},
    {"a little smaller: the dock gives way, the tree keeps its rows", {700, 224}, 922, 698},
    {"smaller: the tree still keeps its rows", {700, 224}, 600, 376},
    {"much smaller: the dock keeps half", {700, 224}, 354, 177},
    {"a small dock keeps its share", {224, 700}, 354, 85},
    {"a small dock and a large tree both give way, the dock keeps its share", {100, 300}, 380, 95},
    {"a tree the user made small keeps its extent", {700, 70}, 354, 284},
    {"the largest stored values", {INT_MAX, INT_MAX}, 354, 177},
    {"no dock extent", {0, 300}, 354, std::nullopt},
    {"negative dock", {-20, 300}, 354, std::nullopt},
    {"negative tree", {100, -1}, 354, std::nullopt},
    {"no space", {100, 200}, 0, std::nullopt},
};

TEST(DockSplit, RestoredSplitFitsTheWindow) {
    for (const RestoreCase& c : kRestoreCases) {
        SCOPED_TRACE(c.What);
        const std::optional<int> dock = RestoredDockExtent(c.Saved, c.Space);
        EXPECT_EQ(c.Dock, dock);
        if (dock) {
            EXPECT_LE(*dock, c.Space);
            // A larger window never makes the dock grow beyond its saved extent.
            EXPECT_LE(*dock, c.Saved.Dock);
        }
    }
}

}  // namespace
}  // namespace velt
