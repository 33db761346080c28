#pragma once

#include "host/Host.h"
#include "model/RioModel.h"

namespace velt {

// The commands of the "Ma&p" menu.
void OnAutoMapAnyUnassigned(RioModel& model, Host& host);
void OnReMapAll(RioModel& model, Host& host);
void OnClearAllMappings(RioModel& model, Host& host);

}  // namespace velt
