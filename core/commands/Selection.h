#pragma once

#include <optional>

#include "model/RioModel.h"

namespace velt {

// What SelItem names, when it names an existing item of that kind: the tree sets SelItem, and a
// selection that is stale or of another kind must never index the model's tables.
std::optional<int> SelectedRack(const RioModel& model);
std::optional<int> SelectedPartialRack(const RioModel& model);
std::optional<int> SelectedBtModule(const RioModel& model);
// A module slot of a configured I/O group, discrete or holding a BT module.
std::optional<int> SelectedModuleSlot(const RioModel& model);

}  // namespace velt
