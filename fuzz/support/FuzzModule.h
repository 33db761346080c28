#pragma once

#include <cstdint>

#include "ModuleSim.h"
#include "model/RioModel.h"
#include "module/ModuleLink.h"
#include "support/FuzzInput.h"

namespace velt::fuzz {

// The address the fuzzed link believes it is connected to.
inline constexpr uint32_t kFuzzModuleIp = 0x7F000001;

// The fake module answers before the link waits, so the response budget is 0: a silent module costs
// nothing. A connection attempt (after the module has closed) goes to a loopback port where nothing
// listens.
LinkTimeouts FuzzTimeouts();
uint16_t ClosedPort();

// The project's template folder and its small example plant, read once.
const char* TemplatesDir();
const RioModel& SmallPlant();

// The simulated module, reset to the simulator's default state (kept between runs: no allocation).
sim::ModuleSim& FreshModule();

// What the module holds and hears, from the head of the input: one of four stored images (empty,
// the small plant, two random valid plants) and one of two heard networks, then up to
// 15 byte patches of the image, heard table, global diagnostics or BT diagnostics, and whether the
// image's check sum is made valid again after them.
void ShapeModule(FuzzInput& in, sim::ModuleState& state);

}  // namespace velt::fuzz
