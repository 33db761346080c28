#pragma once

#include <string>

#include "ModuleSim.h"
#include "host/Host.h"
#include "model/RioModel.h"
#include "platform/ErrorText.h"

namespace velt::sim {

// Reads a configuration file into model with the program's own reader; its messages go to host.
ErrorText LoadConfigFile(const std::string& path, RioModel& model, Host& host,
                         const std::string& templatesDir);

// Makes the module hear the configuration's network: its partial racks (all heard alike, so the active
// bit is dropped), a heard mask bit and diagnostic record for each defined BT module, and its baud.
void HearNetwork(const RioModel& model, ModuleState& state);

// Makes the module hold the configuration's image, with a valid check sum.
void StoreImage(const RioModel& model, ModuleState& state);

}  // namespace velt::sim
