#include <ostream>

#include "Cli.h"
#include "ConfigDocument.h"
#include "model/TreeLabels.h"

namespace velt::cli {

// show FILE: the network tree with every item expanded, one label per line, two blanks per level.
int RunShow(CliContext& ctx) {
    std::string file;
    std::string out;
    if (int rc = ParseFileArgs(ctx, false, file, out); rc != kExitOk) return rc;
    CliHost host(*ctx.Err, ctx.StrictTemplates, false);
    OpenedConfig doc;
    if (!OpenConfigFile(ctx, host, file, doc)) return kExitError;
    for (const TreeItem& item : ListTree(*doc.Model))
        *ctx.Out << std::string(static_cast<size_t>(item.Level) * 2, ' ') << item.Label << '\n';
    return kExitOk;
}

}  // namespace velt::cli
