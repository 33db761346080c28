/*
 * Turns the argument list of veltcfg into one command call and an exit code. RunCli sorts the
 * arguments in a single pass: global options go into the CliContext, the first word without a
 * leading dash becomes the command, and the rest is kept in order for the command to parse. Help
 * and version are answered after the pass, and then the command is looked up in the table of
 * Commands(), which also supplies the lines of the usage text.
 */
#include "Cli.h"

#include <charconv>
#include <ostream>

#include "platform/PathNames.h"
#include "platform/VisibleText.h"

namespace velt::cli {
namespace {

constexpr const char* kVersionLine = "veltcfg " VELT_VERSION_TEXT;

// The global options as the whole program's usage text and each command's list them.
constexpr const char* kGlobalOptionsText =
    "Global options (before or after the command):\n"
    "  --templates DIR       the BT module template folder (default: Templates beside veltcfg)\n"
    "  --port N              TCP port of the module (default: 42889); for a plant, of the\n"
    "                        inventory's addresses given without one\n"
    "  --strict-templates    a template that cannot be loaded fails the command\n"
    "  -h, --help            show this text\n"
    "  --version             show the program's version\n";

// The number must use up the whole text: "80x" stops before the x and an empty text gives an error
// code, so both are refused. The range is checked before the cast, which would turn 65536 into 0.
// On failure port keeps its old value.
bool ParsePort(const std::string& text, uint16_t& port) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// The match is exact, case included. The pointer leads into the table Commands() returns by
// reference, and null means no such command.
const CommandSpec* FindCommand(const std::string& name) {
    for (const auto& cmd : Commands()) {
        if (name == cmd.Name) return &cmd;
    }
    return nullptr;
}

}  // namespace

std::string UsageText() {
    std::string text =
        "usage: veltcfg [GLOBAL OPTIONS] COMMAND [ARGS] [OPTIONS]\n"
        "\n"
        "Configures the VELT-AB-RIO adapter module without a window.\n"
        "\n"
        "Commands:\n";
    for (const auto& cmd : Commands()) text += std::string("  ") + cmd.Synopsis + "\n";
    text += "\n";
    text += kGlobalOptionsText;
    text +=
        "\n"
        "--json (show, diff, compare, blocks, identify, plant check, plant backup) prints one JSON\n"
        "document on stdout instead; its shape is described in docs/json.md.\n"
        "\n"
        "An inventory is a CSV file with the header \"name,address,file,tags\", one module a line:\n"
        "its name (also its backup's file name), its address w.x.y.z[:PORT], its approved\n"
        "configuration file (relative to the inventory's folder; may be empty) and free tags.\n"
        "Ctrl+C stops a plant command cleanly: what finished is shown, nothing is left half written.\n"
        "\n"
        "Exit codes: 0 done, 1 stopped with an error message, 2 wrong usage.\n"
        "diff and compare: 0 equal, 1 different, 2 wrong usage or not compared.\n"
        "plant check: 0 all the same, 1 some differ, 2 some not checked (no approved file,\n"
        "unreachable, ...). plant backup: 0 all unchanged, 1 some changed, 2 some not backed up\n"
        "(or, with --git, not committed; with --push, not pushed).\n"
        "plant restore: 0 the module holds the version (committed and pushed when asked), 2 not\n"
        "restored, or not committed or pushed.\n"
        "plant schedule: 0 done, 2 not done (also when no user systemd runs; the message gives\n"
        "the crontab line to add instead).\n";
    return text;
}

std::string CommandUsageText(const CommandSpec& cmd) {
    return std::string("usage: veltcfg [GLOBAL OPTIONS] ") + cmd.Name + " [ARGS] [OPTIONS]\n\n  " +
           cmd.Synopsis + "\n\n" + kGlobalOptionsText +
           "\n'veltcfg --help' lists every command, the form of an inventory and the exit codes.\n";
}

// The message may quote an argument as it was typed, so it passes through VisibleText before it is
// printed.
int UsageError(CliContext& ctx, const std::string& message) {
    *ctx.Err << "veltcfg: " << VisibleText(message) << "\n"
             << "Try 'veltcfg --help' for more information.\n";
    return kExitUsage;
}

int RunCli(const std::vector<std::string>& args, const std::string& exeDir, std::ostream& out,
           std::ostream& err, bool errIsTerminal, std::istream* in, bool inIsTerminal) {
    CliContext ctx;
    ctx.In = in;
    // The flag holds only together with a stream, so a command that sees it set may read from In.
    ctx.InIsTerminal = inIsTerminal && in != nullptr;
    ctx.Out = &out;
    ctx.Err = &err;
    ctx.ErrIsTerminal = errIsTerminal;
    // Set before the arguments are read, so that --templates can replace it.
    ctx.TemplatesDir = PathInFolder(exeDir, "Templates");

    std::string command;
    bool help = false;
    // Set by --version unless plant and restore have already been read; then the option goes on to
    // Args. Placed before those words it still asks for the program's version.
    bool version = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            help = true;
        } else if (a == "--version" &&
                   !(command == "plant" && !ctx.Args.empty() && ctx.Args[0] == "restore")) {
            // plant restore's own --version STAMP names a version of a module's configuration.
            version = true;
        } else if (a == "--strict-templates") {
            ctx.StrictTemplates = true;
        } else if (a == "--templates" || a == "--port") {
            if (i + 1 >= args.size()) return UsageError(ctx, "option '" + a + "' needs a value");
            // Stepping i here takes the value out of the pass, so a value that looks like an
            // option or a command is not read as one.
            const std::string& value = args[++i];
            if (a == "--templates") {
                ctx.TemplatesDir = value;
            } else if (!ParsePort(value, ctx.Port)) {
                return UsageError(ctx, "invalid port '" + value + "' (1-65535)");
            }
        } else if (command.empty() && !a.starts_with("-")) {
            command = a;
        } else {
            // An unknown option is not refused here, even before the command word: "--json show F"
            // leaves "--json" and "F" in Args for show to judge.
            ctx.Args.push_back(a);
        }
    }

    // Help comes before version and before any command runs, so "show --help" prints a text and
    // opens nothing.
    if (help) {
        // A command's own text when it names one; an unknown word gets the whole list to choose from.
        const CommandSpec* named = FindCommand(command);
        out << (named != nullptr ? CommandUsageText(*named) : UsageText());
        return kExitOk;
    }
    if (version) {
        out << kVersionLine << "\n";
        return kExitOk;
    }
    if (command.empty()) {
        // Without a command the same text that --help prints goes to err, with the exit code of
        // wrong usage.
        err << UsageText();
        return kExitUsage;
    }
    if (const CommandSpec* named = FindCommand(command)) return named->Run(ctx);
    return UsageError(ctx, "unknown command '" + command + "'");
}

}  // namespace velt::cli
