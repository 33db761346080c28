#include "CommandArgs.h"
#include "Commands.h"
#include "OnlineSession.h"
#include "module/OnlineCommands.h"

namespace velt::cli {

// upload --ip A -o OUT: Configure > "&Upload Configuration", then Save As OUT.
int RunUpload(CliContext& ctx) {
    CommandArgs args;
    if (int rc = ParseCommandArgs(ctx, {"--ip", "-o"}, {}, 0, args); rc != kExitOk) return rc;
    OnlineSession s(ctx);
    if (int rc = ParseIpArg(ctx, args, s.Settings.VeltIp); rc != kExitOk) return rc;
    const std::string* out = args.Value("-o");
    if (out == nullptr) return UsageError(ctx, "missing '-o OUT'");

    auto c = s.Context();
    if (!UploadConfig(c)) return kExitError;
    return SaveConfigAs(ctx, *out, *s.Doc.Model) ? kExitOk : kExitError;
}

}  // namespace velt::cli
