#pragma once

#include "model/RioModel.h"
#include "platform/ErrorText.h"

namespace velt {

// Names the first entry that the configuration needs but that has no scheduled address (racks
// first, then BT modules by position); nothing when every required entry is mapped.
ErrorText FindUnmapped(const RioModel& model);

}  // namespace velt
