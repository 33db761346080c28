#include "Cli.h"
#include "OnlineSession.h"
#include "module/OnlineCommands.h"

namespace velt::cli {

// autoconfigure --ip A -o OUT: Configure > "&AutoConfigure" (which writes the new configuration to
// the module), then Save As OUT.
int RunAutoconfigure(CliContext& ctx) {
    return RunOnlineSaveCommand(ctx, AutoConfigure);
}

}  // namespace velt::cli
