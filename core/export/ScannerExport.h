#pragma once

#include <optional>
#include <string>

#include "dialogs/CExpMasDlg.h"
#include "module/OnlineContext.h"

namespace velt {

// The scanner configuration file for the model, lines ended by CR LF: the baud rate, the monitored
// partial racks and the BT modules of the monitored I/O groups. With capture the update times and
// configuration words are read from the module over c.Link; otherwise they come from the templates.
// The first failure (a template, a diagnostic read or a data read) is shown under its caption and
// gives nothing, so that no partial file is ever written.
std::optional<std::string> BuildScannerFile(OnlineContext& c, ScanSource source);

// Tools > "Export Scanner Configuration File...": runs the dialog, remembers the file name in
// ScanExportFile, reads the module's counters when capturing, and writes the file as a whole. A
// failure part-way leaves no new file behind (an existing one stays as it was). True when written.
bool ExportScanner(OnlineContext& c);

}  // namespace velt
