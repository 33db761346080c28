#pragma once

#include "Cli.h"

namespace velt::cli {

// The code of each command, one file each (Cmd<Name>.cpp); CommandTable.cpp lists them.
int RunCheck(CliContext& ctx);
int RunShow(CliContext& ctx);
int RunAutomap(CliContext& ctx);
int RunRemap(CliContext& ctx);
int RunClearMaps(CliContext& ctx);
int RunIdentify(CliContext& ctx);
int RunDownload(CliContext& ctx);
int RunUpload(CliContext& ctx);
int RunAutoconfigure(CliContext& ctx);
int RunExportAliases(CliContext& ctx);
int RunExportScanner(CliContext& ctx);

}  // namespace velt::cli
