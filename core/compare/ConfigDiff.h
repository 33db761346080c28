#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/RioModel.h"

namespace velt {

inline constexpr const char* kNoDifferences = "No differences";

// One difference between two configurations A and B: the item it concerns, named as the tree names it,
// and what each side holds there ("-" where that side has no such item).
struct ConfigDifference {
    uint32_t Tag;         // ItemTag of the item: the root for the module's name, baud and flags
    std::string Subject;  // "Baud", "Rack 05", "Rack 03 I/O Grp 0->3", "R00_G2_S0", ...
    std::string A;
    std::string B;

    // "SUBJECT: A / B", the line veltcfg prints and the compare window lists.
    [[nodiscard]] std::string Text() const { return Subject + ": " + A + " / " + B; }
};

// The differences of two configurations item by item, in tree order: module name, baud, flags; for each
// rack its presence, its partial racks present on one side only or of another kind and its map entries;
// for each BT module slot its type and lengths and its map entries. Items present on one side only are
// listed once, without their entries. Empty when the configurations are equal.
std::vector<ConfigDifference> DiffConfigs(const RioModel& a, const RioModel& b);

}  // namespace velt
