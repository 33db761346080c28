#include <ostream>

#include "Cli.h"
#include "ConfigDocument.h"

namespace velt::cli {

// check FILE: File > Open with the template check; "OK" when the file reads.
int RunCheck(CliContext& ctx) {
    std::string file;
    std::string out;
    if (int rc = ParseFileArgs(ctx, false, file, out); rc != kExitOk) return rc;
    CliHost host(*ctx.Err, ctx.StrictTemplates, false);
    OpenedConfig doc;
    if (!OpenConfigFile(ctx, host, file, doc)) return kExitError;
    *ctx.Out << "OK\n";
    return kExitOk;
}

}  // namespace velt::cli
