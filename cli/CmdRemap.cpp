#include "Cli.h"
#include "ConfigDocument.h"
#include "commands/MapCommands.h"

namespace velt::cli {

// remap FILE -o OUT: Map > "Re-Map All", its confirmation answered Yes, then Save As OUT.
int RunRemap(CliContext& ctx) {
    return RunEditCommand(ctx, [](RioModel& model, CliHost& host) {
        host.SetAnswer("Remap All", MsgAnswer::Yes);
        const int shown = host.MessagesShown();
        OnReMapAll(model, host);
        return host.MessagesShown() == shown;
    });
}

}  // namespace velt::cli
