#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Cli.h"

namespace velt::cli {

// A command's own arguments: the words that are no option, the options that take a value, and the
// options given alone.
struct CommandArgs {
    std::vector<std::string> Words;
    std::map<std::string, std::string> Values;
    std::set<std::string> Flags;

    [[nodiscard]] bool Has(const std::string& option) const {
        return Values.contains(option) || Flags.contains(option);
    }
    [[nodiscard]] const std::string* Value(const std::string& option) const {
        auto it = Values.find(option);
        return it == Values.end() ? nullptr : &it->second;
    }
};

// Splits ctx.Args by the options the command knows. Unknown options, missing values, an option given
// twice and more words than maxWords are usage errors: returns their exit code after printing them,
// else kExitOk.
int ParseCommandArgs(CliContext& ctx, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flagOptions, size_t maxWords, CommandArgs& args);

// Takes a flag such as "--json" out of ctx.Args wherever it stands; true when it was there.
bool TakeFlag(CliContext& ctx, const std::string& flag);

// The "--ip A" of an online command; a missing or malformed address is a usage error.
int ParseIpArg(CliContext& ctx, const CommandArgs& args, uint32_t& ip);

}  // namespace velt::cli
