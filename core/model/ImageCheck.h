#pragma once

#include "model/RioCfg.h"
#include "platform/ErrorText.h"

namespace velt {

// Checks that every address and length an image names lies inside the scheduled-block tables:
// mapped blocks 0-14, ranges ending by word 247, BT lengths of defined modules at most 64.
// An image from the module is outside input; only an image that passes may be marked.
ErrorText CheckImageBounds(const RioCfg& cfg);

}  // namespace velt
