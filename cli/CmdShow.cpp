/*
 * Flattens the network tree of the opened configuration into a list of items and prints it either
 * as indented text or as one JSON document.
 */
#include <ostream>

#include "Cli.h"
#include "CommandArgs.h"
#include "ConfigDocument.h"
#include "JsonWriter.h"
#include "model/TreeLabels.h"
#include "platform/VisibleText.h"

namespace velt::cli {

// show FILE [--json]: the network tree with every item expanded, one label per line, two blanks per level.
int RunShow(CliContext& ctx) {
    // Must come before RunReadCommand, whose argument parser would reject "--json" as an unknown
    // option.
    const bool json = TakeFlag(ctx, "--json");
    return RunReadCommand(ctx, [&ctx, json](OpenedConfig& doc) {
        const std::vector<TreeItem> items = ListTree(*doc.Model);
        if (!json) {
            // Level sets the indent, so an item at level 2 gets four blanks. Labels go through
            // VisibleText here, while the JSON branch relies on the writer's own escaping.
            for (const TreeItem& item : items)
                *ctx.Out << std::string(static_cast<size_t>(item.Level) * 2, ' ') << VisibleText(item.Label)
                         << '\n';
            return kExitOk;
        }
        JsonWriter w;
        w.BeginObject().Key("items").BeginArray();
        for (const TreeItem& item : items) {
            w.BeginObject()
                .Member("tag", item.Tag)
                .Member("kind", JsonItemKind(item.Tag))
                .Member("level", item.Level)
                .Member("label", item.Label)
                .Member("icon", item.Icon)
                .EndObject();
        }
        w.EndArray().EndObject();
        *ctx.Out << w.Text();
        return kExitOk;
    });
}

}  // namespace velt::cli
