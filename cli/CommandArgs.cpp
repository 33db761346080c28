/*
 * Sorts a command's arguments into words, valued options and flags, and turns every mistake into a
 * printed usage error. ParseIpArg works on the result, so ParseCommandArgs has to run first.
 */
#include "CommandArgs.h"

#include <algorithm>

#include "module/Ipv4Address.h"

namespace velt::cli {

int ParseCommandArgs(CliContext& ctx, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flagOptions, size_t maxWords, CommandArgs& args) {
    for (size_t i = 0; i < ctx.Args.size(); ++i) {
        const std::string& a = ctx.Args[i];
        if (valueOptions.contains(a)) {
            // The next argument is taken as the value whatever it looks like: "--ip -o" stores
            // "-o" under "--ip".
            if (i + 1 >= ctx.Args.size()) return UsageError(ctx, "option '" + a + "' needs a value");
            if (args.Has(a)) return UsageError(ctx, "option '" + a + "' given twice");
            args.Values[a] = ctx.Args[++i];
        } else if (flagOptions.contains(a)) {
            if (args.Has(a)) return UsageError(ctx, "option '" + a + "' given twice");
            args.Flags.insert(a);
        } else if (a.starts_with("-") && a != "-") {
            return UsageError(ctx, "unknown option '" + a + "'");
        } else if (args.Words.size() < maxWords) {
            args.Words.push_back(a);
        } else {
            return UsageError(ctx, "unexpected argument '" + a + "'");
        }
    }
    return kExitOk;
}

bool TakeFlag(CliContext& ctx, const std::string& flag) {
    // Removes every copy, so a repeated flag is accepted here, while ParseCommandArgs reports it
    // as given twice.
    const auto removed = std::erase(ctx.Args, flag);
    return removed != 0;
}

int ParseIpArg(CliContext& ctx, const CommandArgs& args, uint32_t& ip) {
    const std::string* text = args.Value("--ip");
    if (text == nullptr) return UsageError(ctx, "missing '--ip A'");
    auto parsed = ParseIpv4(*text);
    if (!parsed) return UsageError(ctx, "invalid address '" + *text + "' (w.x.y.z, each 0-255)");
    ip = *parsed;
    return kExitOk;
}

}  // namespace velt::cli
