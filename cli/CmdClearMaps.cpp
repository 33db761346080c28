#include "Cli.h"
#include "ConfigDocument.h"
#include "commands/MapCommands.h"

namespace velt::cli {

// clear-maps FILE -o OUT: Map > "Clear All Mappings", its confirmation answered Yes, then Save As OUT.
int RunClearMaps(CliContext& ctx) {
    return RunEditCommand(ctx, [](RioModel& model, CliHost& host) {
        host.SetAnswer("Clear ALL Mappings", MsgAnswer::Yes);
        const int shown = host.MessagesShown();
        OnClearAllMappings(model, host);
        return host.MessagesShown() == shown;
    });
}

}  // namespace velt::cli
