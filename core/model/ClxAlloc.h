#pragma once

#include <cstdint>

#include "model/RioModel.h"

namespace velt {

// First fit of a run of `words` consecutive free words on one side: the lowest block wins, and within
// it the lowest offset. On success the words are marked, the entry holds the place and the result is
// true; false (entry untouched) when no block has such a run.
bool ClxInpAlloc(RioModel& model, uint8_t words, MapEntry& entry);
bool ClxOutAlloc(RioModel& model, uint8_t words, MapEntry& entry);

}  // namespace velt
