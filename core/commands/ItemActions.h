#pragma once

#include "model/RioModel.h"

namespace velt {

// The context popup of the tree item that SelItem names.
enum class ItemPopup { None, Root, Rack, RackMg, ModuleBT, ModuleDisc };
ItemPopup PopupForSelection(const RioModel& model);

// The Rack popup's "add a partial rack" entry is offered only while the selected rack has a free I/O
// group.
bool CanAddPartialRack(const RioModel& model);

// What a double-click on the label of the item that SelItem names runs.
enum class ItemDoubleClick { None, ModuleProperties, ResizePartialRack, IoModuleProperties };
ItemDoubleClick DoubleClickForSelection(const RioModel& model);

}  // namespace velt
