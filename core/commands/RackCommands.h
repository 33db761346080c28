#pragma once

#include "host/Host.h"
#include "model/RioModel.h"

namespace velt {

// The rack and BT module editing commands of the menus and the tree's context menus. Those that act
// on an item take it from model.SelItem and do nothing when it names no such item. Every change is
// reported to model.Listener().
void OnAddRack(RioModel& model, Host& host);
void OnAddPartialRack(RioModel& model, Host& host);
void OnResizePartialRack(RioModel& model, Host& host);
void OnDeletePartialRack(RioModel& model, Host& host);
void OnDeleteRacks(RioModel& model, Host& host);
void OnDeleteBtModule(RioModel& model, Host& host);
void OnClearRackMappings(RioModel& model, Host& host);
void OnClearBtModuleMapping(RioModel& model, Host& host);

// The quarter that Add Partial Rack proposes for a rack: the first one whose first group is free,
// and 3 when none is.
int FirstFreeQuarter(const RioModel& model, int rack);

}  // namespace velt
