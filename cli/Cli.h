#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace velt::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

// What every command receives: the global options and its own arguments (the command word removed).
struct CliContext {
    std::string TemplatesDir;
    uint16_t Port = 42889;
    bool StrictTemplates = false;
    std::vector<std::string> Args;
    std::ostream* Out = nullptr;
    std::ostream* Err = nullptr;
    bool ErrIsTerminal = false;
    std::istream* In = nullptr;  // where a question's answer is read; none: nothing can be asked
    bool InIsTerminal = false;
};

using CommandFn = int (*)(CliContext&);

struct CommandSpec {
    const char* Name;
    const char* Synopsis;  // the line of the usage text
    CommandFn Run;
};

// Every command of veltcfg, in the order of the usage text.
const std::vector<CommandSpec>& Commands();

std::string UsageText();

// The usage text of one command: its lines of UsageText() and the global options.
std::string CommandUsageText(const CommandSpec& cmd);

// Runs veltcfg with the given arguments (argv[0] excluded). exeDir is the folder of the executable,
// from which the default template folder follows.
// A question is asked only when in is a terminal.
int RunCli(const std::vector<std::string>& args, const std::string& exeDir, std::ostream& out,
           std::ostream& err, bool errIsTerminal, std::istream* in = nullptr, bool inIsTerminal = false);

// Reports a usage error: the message, then a pointer to --help. Returns kExitUsage.
int UsageError(CliContext& ctx, const std::string& message);

}  // namespace velt::cli
