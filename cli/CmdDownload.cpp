/*
 * Sends a configuration file to a module. The address is parsed and the file opened into the
 * session's document before DownloadConfig runs, so a file that fails to open ends the command
 * before the download.
 */
#include "Cli.h"
#include "CommandArgs.h"
#include "OnlineSession.h"
#include "module/OnlineCommands.h"

namespace velt::cli {

// download FILE --ip A: File > Open, then Configure > "&Download Configuration".
int RunDownload(CliContext& ctx) {
    CommandArgs args;
    if (int rc = ParseCommandArgs(ctx, {"--ip"}, {}, 1, args); rc != kExitOk) return rc;
    if (args.Words.empty()) return UsageError(ctx, "missing FILE");
    OnlineSession s(ctx);
    if (int rc = ParseIpArg(ctx, args, s.Settings.VeltIp); rc != kExitOk) return rc;

    if (!OpenConfigFile(ctx, s.Ui, args.Words[0], s.Doc)) return kExitError;
    auto c = s.Context();
    return DownloadConfig(c) ? kExitOk : kExitError;
}

}  // namespace velt::cli
