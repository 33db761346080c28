#pragma once

#include <string>

#include "dialogs/CExpDlg.h"
#include "host/Host.h"
#include "model/RioModel.h"
#include "settings/StartupSettings.h"
#include "templates/BtModTpl.h"

namespace velt {

// The RSLogix 5000 alias file for the model with the dialog's choices, lines ended by CR LF. The
// template of a BT module is loaded into curTpl for each section that names its data words; a template
// that does not load is shown under "Export Aliases - BT MOD Template" and the module gets no data
// rows in that section. The model's ClxBlockUsed must be current.
std::string BuildAliasFile(const RioModel& model, const CExpDlg& dlg, bool velt2Module, Host& host,
                           const std::string& templatesDir, BtModTpl& curTpl);

// Tools > "&Export Alias File...": refuses a configuration with unmapped entries, runs the dialog,
// remembers the file name in ExportFile and writes the file as a whole. True when the file was written.
bool ExportAliases(Host& host, RioModel& model, StartupSettings& settings, BtModTpl& curTpl);

}  // namespace velt
