/*
 * Runs an online command on a new session and saves the model it leaves behind. All arguments are
 * checked before the command runs, so a missing OUT is reported before any of its work is done.
 */
#include "OnlineSession.h"

#include "CommandArgs.h"

namespace velt::cli {

int RunOnlineSaveCommand(CliContext& ctx, bool (*command)(OnlineContext&)) {
    CommandArgs args;
    if (int rc = ParseCommandArgs(ctx, {"--ip", "-o"}, {}, 0, args); rc != kExitOk) return rc;
    OnlineSession s(ctx);
    if (int rc = ParseIpArg(ctx, args, s.Settings.VeltIp); rc != kExitOk) return rc;
    const std::string* out = args.Value("-o");
    if (out == nullptr) return UsageError(ctx, "missing '-o OUT'");

    auto c = s.Context();
    if (!command(c)) return kExitError;
    return SaveConfigAs(ctx, *out, *s.Doc.Model) ? kExitOk : kExitError;
}

}  // namespace velt::cli
