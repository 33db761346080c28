#pragma once

#include "model/RioModel.h"
#include "platform/ErrorText.h"

namespace velt {

// Adds a partial rack of quarters startQtr..endQtr (endQtr >= startQtr) to rack 0-62.
ErrorText AddRack(RioModel& model, int rack, int startQtr, int endQtr, bool active);

// Deletes the partial rack whose first quarter is rackQtrIdx, with its BT modules and the rack maps
// that no longer have a partial rack to serve.
void DeletePartialRack(RioModel& model, int rackQtrIdx);

// Releases and unmaps the BTW and BTR entries of a BT position.
void UnmapBtModule(RioModel& model, int btModIdx);

// Releases and unmaps the three rack entries of a rack (the maps only; the rack stays).
void ClearRackMappings(RioModel& model, int rack);

// Clears a partial rack's masks and RackTbl byte (the common step of delete and resize); the rack's
// map entries and its BT modules are left to the caller.
void ClearPartialRackMasks(RioModel& model, int rackQtrIdx);

}  // namespace velt
