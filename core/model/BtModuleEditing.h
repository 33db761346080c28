#pragma once

#include "model/RioModel.h"

namespace velt {

// Stores a new record in a module slot. A changed BTW length, or a slot made discrete (Flags 0),
// first releases the BTW entry's words counted with the stored length; the same for the BTR entry on
// its side. A change of the type alone keeps the mappings. Active then follows the slot's group.
// A record equal to the stored one changes nothing.
void StoreBtModRec(RioModel& model, int btModIdx, const BtModRec& work);

}  // namespace velt
