#include "Cli.h"
#include "ConfigDocument.h"
#include "commands/MapCommands.h"

namespace velt::cli {

// automap FILE -o OUT: Map > "Auto Map Any Unassigned", then Save As OUT.
int RunAutomap(CliContext& ctx) {
    return RunEditCommand(ctx, [](RioModel& model, CliHost& host) {
        const int shown = host.MessagesShown();
        OnAutoMapAnyUnassigned(model, host);
        return host.MessagesShown() == shown;
    });
}

}  // namespace velt::cli
