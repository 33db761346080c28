/*
 * Compares a configuration file with what a module holds. The arguments are parsed and the file
 * opened before the module's configuration is read, and failing to open or read gives
 * kExitNotCompared, which keeps a failure apart from a difference.
 */
#include <memory>

#include "Cli.h"
#include "CommandArgs.h"
#include "DiffOutput.h"
#include "OnlineSession.h"
#include "module/OnlineCommands.h"

namespace velt::cli {

// compare FILE --ip A [--json]: Configure > "Compare with Module", FILE against what the module holds.
int RunCompare(CliContext& ctx) {
    const bool json = TakeFlag(ctx, "--json");
    CommandArgs args;
    if (int rc = ParseCommandArgs(ctx, {"--ip"}, {}, 1, args); rc != kExitOk) return rc;
    if (args.Words.size() != 1) return UsageError(ctx, "missing FILE");
    OnlineSession s(ctx);
    if (int rc = ParseIpArg(ctx, args, s.Settings.VeltIp); rc != kExitOk) return rc;
    if (!OpenConfigFile(ctx, s.Ui, args.Words[0], s.Doc)) return kExitNotCompared;

    auto inModule = std::make_unique<RioModel>();
    auto c = s.Context();
    if (!ReadModuleConfig(c, *inModule)) return kExitNotCompared;
    // The file is the first side of the comparison and the module the second.
    return PrintDifferences(ctx, DiffConfigs(*s.Doc.Model, *inModule), json);
}

}  // namespace velt::cli
