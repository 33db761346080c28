#include "Cli.h"
#include "OnlineSession.h"
#include "module/OnlineCommands.h"

namespace velt::cli {

// upload --ip A -o OUT: Configure > "&Upload Configuration", then Save As OUT.
int RunUpload(CliContext& ctx) {
    return RunOnlineSaveCommand(ctx, UploadConfig);
}

}  // namespace velt::cli
