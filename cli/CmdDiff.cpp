#include "Cli.h"
#include "CommandArgs.h"
#include "ConfigDocument.h"
#include "DiffOutput.h"

namespace velt::cli {

// diff A B [--json]: the differences of two configuration files, item by item.
int RunDiff(CliContext& ctx) {
    const bool json = TakeFlag(ctx, "--json");
    CommandArgs args;
    if (int rc = ParseCommandArgs(ctx, {}, {}, 2, args); rc != kExitOk) return rc;
    if (args.Words.size() != 2) return UsageError(ctx, "diff needs two files: diff A B");
    CliHost host(*ctx.Err, ctx.StrictTemplates, false);
    OpenedConfig a;
    OpenedConfig b;
    if (!OpenConfigFile(ctx, host, args.Words[0], a)) return kExitNotCompared;
    if (!OpenConfigFile(ctx, host, args.Words[1], b)) return kExitNotCompared;
    return PrintDifferences(ctx, DiffConfigs(*a.Model, *b.Model), json);
}

}  // namespace velt::cli
