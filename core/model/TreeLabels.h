#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/ItemTag.h"
#include "model/RioModel.h"

namespace velt {

// Image-list indexes of the tree items.
inline constexpr int kIconRoot = 0;
inline constexpr int kIconMonitoredRack = 11;
inline constexpr int kIconDiscreteSlot = 12;
inline constexpr int kIconBtSlot = 13;
inline constexpr int kIconActiveRack = 24;
inline constexpr int kActivePartialRackIconShift = 13;  // active partial rack = monitored index + 13

// The texts and icons of the network tree, computed from the model alone, so that every front end
// shows the same labels.
std::string RootLabel(const RioModel& model);
std::string RackLabel(const RioModel& model, int rack);
std::string PartialRackLabel(const RioModel& model, int rackQtrIdx);
std::string ModuleSlotLabel(const RioModel& model, int btModIdx);

// Index 1-10 of a monitored partial rack's picture for its QtrGrpMask.
int PartialRackIcon(uint8_t qtrGrpMask);
int RackIconIndex(const RioModel& model, int rack);
int PartialRackIconIndex(const RioModel& model, int rackQtrIdx);
int ModuleSlotIconIndex(const RioModel& model, int btModIdx);

// The first and last BtModIdx of the module slots under a partial rack.
int FirstSlotOfPartialRack(int rackQtrIdx);
int LastSlotOfPartialRack(const RioModel& model, int rackQtrIdx);

struct TreeItem {
    uint32_t Tag;
    int Level;  // root 0, rack 1, partial rack 2, module slot 3
    std::string Label;
    int Icon;
};

// The whole tree in display order: root, then each rack with its partial racks and their slots.
std::vector<TreeItem> ListTree(const RioModel& model);

}  // namespace velt
