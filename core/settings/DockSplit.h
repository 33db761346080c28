#pragma once

#include <optional>

namespace velt {

// How the main window shares one extent between the tree and a dock docked beside it: the height when
// the dock sits above or below the tree, the width when it sits at a side. In pixels.
struct DockSplit {
    int Dock = 0;
    int Tree = 0;
};

// At first start the tree is the larger part: the dock takes a third of the space, so that the tree
// is at least twice as tall.
int FirstStartDockExtent(int space);

// The dock's extent when the split saved by the last run meets this run's space. A split that fits is
// kept as it was (more space goes to the tree). One saved in a larger window (a larger screen, or a
// maximised window) first takes from the dock, so that the tree keeps its rows; the dock still keeps its
// saved share of the space, or half the space when that share was larger. Empty for a split that no
// window can have made (the settings store is outside input).
std::optional<int> RestoredDockExtent(const DockSplit& saved, int space);

}  // namespace velt
