#include "settings/DockSplit.h"

#include <algorithm>
#include <cstdint>

namespace velt {

int FirstStartDockExtent(int space) {
    return space > 0 ? space / 3 : 0;
}

std::optional<int> RestoredDockExtent(const DockSplit& saved, int space) {
    if (saved.Dock <= 0 || saved.Tree < 0 || space <= 0) return std::nullopt;
    // 64 bits: stored values may be as large as an int holds.
    const int64_t dock = saved.Dock;
    const int64_t tree = saved.Tree;
    const int64_t room = space;
    if (dock + tree <= room) return saved.Dock;
    const int64_t share = dock * room / (dock + tree);
    const int64_t least = std::min(share, room / 2);
    return static_cast<int>(std::clamp(room - tree, least, dock));
}

}  // namespace velt
