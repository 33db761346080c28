#pragma once

#include "model/RioModel.h"
#include "platform/ErrorText.h"

namespace velt {

// Recomputes from the image alone what the model derives from it and compares: the four group masks
// (from RackTbl), the occupancy of both sides (from the map entries that count), that every counted
// range lies inside its block and shares no word with another, and that every defined BT module of an
// active group carries Active. Returns the first difference, or nothing when the model is consistent.
// This holds for any model, also one built from an image received from the module.
ErrorText CheckConsistency(const RioModel& model);

// What the editing operations keep beyond that: no rack entry is mapped for a kind of partial rack the
// rack does not have, a position without a BT module has no mapping, a BT module lies in a configured
// group, and Active is set exactly on the BT modules of active groups.
ErrorText CheckEditedModel(const RioModel& model);

}  // namespace velt
