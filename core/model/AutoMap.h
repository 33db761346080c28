#pragma once

#include "model/RioModel.h"
#include "platform/ErrorText.h"

namespace velt {

// Gives every unmapped entry that the configuration needs a scheduled address by first fit; entries
// that already have one keep it. Stops at the first entry that finds no room and returns its message;
// the entries placed before it keep their addresses.
ErrorText AutoMap(RioModel& model);

}  // namespace velt
