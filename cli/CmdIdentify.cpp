/*
 * Asks a module for its identification and prints its name. RunIdentify parses its own arguments,
 * then hands VeltIpCheck a link, a host for the messages and settings that carry the address; the
 * name to print is taken from the same settings afterwards.
 */
#include <ostream>

#include "Cli.h"
#include "CliHost.h"
#include "model/RioModel.h"
#include "module/Ipv4Address.h"
#include "module/ModuleLink.h"
#include "module/VeltIpCheck.h"
#include "platform/VisibleText.h"

namespace velt::cli {

// identify --ip A: the module identification; the module's name on stdout.
int RunIdentify(CliContext& ctx) {
    std::optional<uint32_t> ip;
    for (size_t i = 0; i < ctx.Args.size(); ++i) {
        const std::string& a = ctx.Args[i];
        if (a != "--ip") return UsageError(ctx, "identify: unexpected argument '" + a + "'");
        if (i + 1 >= ctx.Args.size()) return UsageError(ctx, "option '--ip' needs a value");
        // With --ip given twice the last address counts, but each one has to be valid.
        ip = ParseIpv4(ctx.Args[++i]);
        if (!ip) return UsageError(ctx, "invalid address '" + ctx.Args[i] + "' (w.x.y.z, each 0-255)");
    }
    if (!ip) return UsageError(ctx, "identify needs --ip A");

    CliHost host(*ctx.Err, ctx.StrictTemplates, false);
    ModuleLink link(ctx.Port);
    StartupSettings settings;
    settings.VeltIp = *ip;
    RioModel model;
    const bool identified = VeltIpCheck(link, host, settings, model);
    // Disconnected before the result is looked at, so success and failure both pass here.
    link.Disconnect();
    if (!identified) return kExitError;
    *ctx.Out << VisibleText(settings.ConnectedModuleName) << "\n";
    return kExitOk;
}

}  // namespace velt::cli
