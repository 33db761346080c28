#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/Host.h"
#include "model/RioModel.h"
#include "module/ModuleLink.h"
#include "settings/StartupSettings.h"

namespace velt {

// Identifies the module at settings.VeltIp as an adapter module. A failure is shown under the caption
// "VELT-IP Check". Whatever the result, ConnectedModuleName and Velt2Module follow the identity block,
// refreshTitle is called, and an empty VeltName of the model takes the module's name.
bool VeltIpCheck(ModuleLink& link, Host& host, StartupSettings& settings, RioModel& model,
                 const std::function<void()>& refreshTitle = {});

}  // namespace velt
