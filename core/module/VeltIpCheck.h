#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/Host.h"
#include "model/RioModel.h"
#include "module/ModuleLink.h"

namespace velt {

// The program settings the module identification reads and writes.
struct ModuleSettings {
    uint32_t VeltIp = 0;              // the module address, first octet most significant
    std::string ConnectedModuleName;  // name of the module last identified; empty when none
    bool Velt2Module = false;         // the module last identified is of the second generation
};

// Identifies the module at settings.VeltIp as an adapter module. A failure is shown under the caption
// "VELT-IP Check". Whatever the result, ConnectedModuleName and Velt2Module follow the identity block,
// refreshTitle is called, and an empty VeltName of the model takes the module's name.
bool VeltIpCheck(ModuleLink& link, Host& host, ModuleSettings& settings, RioModel& model,
                 const std::function<void()>& refreshTitle = {});

}  // namespace velt
