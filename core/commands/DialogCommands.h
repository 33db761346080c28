#pragma once

#include "host/Host.h"
#include "model/RioModel.h"
#include "settings/StartupSettings.h"
#include "templates/BtModTpl.h"

namespace velt {

// The commands that edit the configuration through a properties or map dialog. Those that act on an
// item take it from model.SelItem and do nothing when it names no such item. Every change is reported
// to model.Listener().

// "VELT-AB-RIO &Properties...": the module's name, baud rate, option flag and Velt2Module.
void OnModuleProperties(RioModel& model, Host& host, StartupSettings& settings);

// "Module &Properties...": what the selected module slot holds, from the templates of
// settings.TemplatesDir; each template load fills curTpl.
void OnIoModuleProperties(RioModel& model, Host& host, const StartupSettings& settings, BtModTpl& curTpl);

// "Rack Map Discretes - Assign &Manually..." and "BT Module Velt Map - &Assign Manually...".
void MapRackManually(RioModel& model, Host& host);
void MapBtModuleManually(RioModel& model, Host& host);

}  // namespace velt
