#include <ostream>

#include "Cli.h"
#include "ConfigDocument.h"
#include "model/TreeLabels.h"
#include "platform/VisibleText.h"

namespace velt::cli {

// show FILE: the network tree with every item expanded, one label per line, two blanks per level.
int RunShow(CliContext& ctx) {
    return RunReadCommand(ctx, [&ctx](OpenedConfig& doc) {
        for (const TreeItem& item : ListTree(*doc.Model))
            *ctx.Out << std::string(static_cast<size_t>(item.Level) * 2, ' ') << VisibleText(item.Label)
                     << '\n';
        return kExitOk;
    });
}

}  // namespace velt::cli
