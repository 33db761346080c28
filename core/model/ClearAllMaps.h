#pragma once

#include "model/RioModel.h"

namespace velt {

// Unmaps every rack and BT entry and frees every scheduled word, then rebuilds the tree.
void ClearAllMaps(RioModel& model);

}  // namespace velt
