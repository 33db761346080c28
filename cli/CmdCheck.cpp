#include <ostream>

#include "Cli.h"
#include "ConfigDocument.h"

namespace velt::cli {

// check FILE: File > Open with the template check; "OK" when the file reads.
int RunCheck(CliContext& ctx) {
    return RunReadCommand(ctx, [&ctx](OpenedConfig&) {
        *ctx.Out << "OK\n";
        return kExitOk;
    });
}

}  // namespace velt::cli
