#pragma once

#include "Cli.h"

namespace velt::cli {

// The code of each command, one file each (Cmd<Name>.cpp); CommandTable.cpp lists them.
int RunIdentify(CliContext& ctx);

}  // namespace velt::cli
