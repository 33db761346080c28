/*
 * Turns the program's arguments into a SimCommandLine in one pass, stopping at the first wrong one
 * with a message in error. Numbers go through ParseNumber and fault commands through ParseCommand,
 * while paths and addresses are stored as given, without being opened or checked. The rules for
 * --plant are applied after the pass, because they depend on the whole set of options. When
 * parsing fails, out may already hold the values of earlier options.
 */
#include "SimCommandLine.h"

#include <charconv>
#include <optional>
#include <set>

#include "SimPlant.h"

namespace velt::sim {
namespace {

// A decimal or 0x-prefixed number no larger than max.
std::optional<uint32_t> ParseNumber(const std::string& text, uint32_t max) {
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
    // The whole text must be a number: "12a", "0x" and the empty string are refused. So is "-1",
    // because from_chars takes no minus sign for an unsigned type. A value too large for 32 bits
    // comes back as an error in ec rather than wrapped.
    if (first == last || ec != std::errc() || ptr != last || value > max) return std::nullopt;
    return value;
}

// "CMD:VALUE", the command by name or number.
bool ParseCommandValue(const std::string& text, uint16_t& cmd, uint16_t& value) {
    // Splits at the first colon, so "Identify:0x10" gives that command and 16. In "1:2:3" the
    // value part is "2:3", which ParseNumber refuses.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    const auto c = ParseCommand(text.substr(0, colon));
    const auto v = ParseNumber(text.substr(colon + 1), 0xFFFF);
    // Both parts are checked before either output is written, so a failure leaves cmd and value
    // alone.
    if (!c || !v) return false;
    cmd = *c;
    value = static_cast<uint16_t>(*v);
    return true;
}

}  // namespace

std::string SimUsageText() {
    // The defaults and limits in this text are typed by hand. A change to those in SimCommandLine,
    // SimIdentity, SimFaults or the parser below has to be repeated here.
    return std::string("usage: velt-module-sim [OPTIONS]\n") +
           "\n"
           "Plays a VELT-AB-RIO adapter module on TCP, for trying the online commands without one.\n"
           "Prints \"listening on ADDRESS:PORT\" once it accepts connections (with --plant: a line a\n"
           "module, then \"listening on N modules\").\n"
           "\n"
           "Options:\n"
           "  --port N              TCP port, 0 for a free one (default 42889)\n"
           "  --bind ADDRESS        IPv4 address to listen on (default 127.0.0.1)\n"
           "  --product-code N      product code in the identity (default 26, adapter module)\n"
           "  --platform N          platform byte in the identity (default 4)\n"
           "  --name TEXT           module name, at most 31 characters (default VELT-SIM)\n"
           "  --log FILE            log every request (command, Len, Seq, payload) to FILE\n"
           "  --heard-config FILE   hear the racks and BT modules of this configuration file\n"
           "  --stored-config FILE  hold the image of this configuration file\n"
           "  --templates DIR       BT module templates for reading those files\n"
           "                        (default: Templates beside the program)\n"
           "  --live                let the plant move: counters count, BTW words and update times\n"
           "                        of the heard BT modules change over time\n"
           "  -h, --help            show this text\n"
           "Faults (CMD is a command name such as ReadRioCfg, or its number):\n"
           "  --status CMD:CODE     answer CMD with this status code instead of doing it\n"
           "  --no-answer CMD       never answer CMD\n"
           "  --split CMD           send the answer to CMD in two halves\n"
           "  --split-delay MS      pause between the halves (default 300)\n"
           "  --close-on CMD        send half the answer to CMD, then close the connection\n"
           "  --reset-on CMD        reset the connection instead of answering CMD\n"
           "  --close-after N       close each connection after N answered requests\n"
           "  --wrong-len CMD:LEN   announce Len LEN in the answer to CMD (and send that many bytes)\n"
           "  --random-faults SEED  give each connection a fault drawn from SEED: none (half of them),\n"
           "                        or close, reset, split, no answer, wrong length or bad check sum on\n"
           "                        one command; replaces the fault options above\n"
           "A whole plant:\n"
           "  --plant INVENTORY     play every module of a plant inventory (CSV: name,address,file,tags)\n"
           "                        at once, each on its own address (127.x.y.z only) and on the port of\n"
           "                        its line (--port for lines without one), named as in the inventory,\n"
           "                        holding its approved file's image; with --log and --templates only\n" +
           SimPlantTagsHelp() +
           "\n"
           "Several connections are served at once, to one module and across modules.\n";
}

bool ParseSimCommandLine(const std::vector<std::string>& args, SimCommandLine& out, std::string& error) {
    // Collects the option names, not their values, for the --plant check after the loop.
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        given.insert(opt);
        // Parsing goes on after a help option, so "--help --bogus" still fails on the unknown
        // option.
        if (opt == "-h" || opt == "--help") {
            out.Help = true;
            continue;
        }
        // Options without a value are handled before the table below, which would otherwise reject
        // them as unknown.
        if (opt == "--live") {
            out.Live = true;
            continue;
        }
        // Each name here needs a branch in the chain below. A name without one would have its
        // value consumed and silently ignored, and a branch whose name is not listed is never
        // reached.
        static const std::set<std::string> kValueOptions = {
            "--port",          "--bind",      "--product-code",  "--platform",    "--name",
            "--log",           "--status",    "--wrong-len",     "--no-answer",   "--split",
            "--close-on",      "--reset-on",  "--split-delay",   "--close-after", "--heard-config",
            "--stored-config", "--templates", "--random-faults", "--plant"};
        if (!kValueOptions.contains(opt)) {
            error = "unknown option '" + opt + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "option '" + opt + "' needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--name --live" names
        // the module "--live" and does not switch live mode on.
        const std::string& value = args[++i];
        // Returns false itself, so a branch can set the message and leave in one statement.
        const auto invalid = [&] {
            error = std::string("invalid value '").append(value).append("' for ").append(opt);
            return false;
        };
        uint16_t cmd = 0;
        uint16_t number = 0;
        // When a single-value option is repeated, the last one counts. Fault options for different
        // commands add up.
        if (opt == "--port") {
            const auto v = ParseNumber(value, 0xFFFF);
            if (!v) return invalid();
            out.Port = static_cast<uint16_t>(*v);
        } else if (opt == "--bind") {
            out.BindAddress = value;
        } else if (opt == "--product-code") {
            const auto v = ParseNumber(value, 0xFFFFFFFF);
            if (!v) return invalid();
            out.Identity.ProductCode = *v;
        } else if (opt == "--platform") {
            const auto v = ParseNumber(value, 0xFF);
            if (!v) return invalid();
            out.Identity.Platform = static_cast<uint8_t>(*v);
        } else if (opt == "--name") {
            // The limit counts bytes, so a UTF-8 name with characters beyond ASCII may hold fewer
            // than 31 of them.
            if (value.size() > 31) return invalid();
            out.Identity.Name = value;
        } else if (opt == "--log") {
            out.LogPath = value;
        } else if (opt == "--heard-config") {
            out.HeardConfigPath = value;
        } else if (opt == "--stored-config") {
            out.StoredConfigPath = value;
        } else if (opt == "--templates") {
            out.TemplatesDir = value;
        } else if (opt == "--plant") {
            out.PlantPath = value;
        } else if (opt == "--status") {
            if (!ParseCommandValue(value, cmd, number)) return invalid();
            // A second --status for the same command replaces the first code.
            out.Faults.StatusFor[cmd] = number;
        } else if (opt == "--wrong-len") {
            if (!ParseCommandValue(value, cmd, number)) return invalid();
            out.Faults.LenFor[cmd] = number;
        } else if (opt == "--no-answer" || opt == "--split" || opt == "--close-on" || opt == "--reset-on") {
            const auto c = ParseCommand(value);
            if (!c) return invalid();
            // Any option that is not one of the first three lands in ResetOn, so a new option
            // added to the condition above needs its own arm here.
            auto& set = opt == "--no-answer"  ? out.Faults.NoAnswerFor
                        : opt == "--split"    ? out.Faults.SplitFor
                        : opt == "--close-on" ? out.Faults.CloseOn
                                              : out.Faults.ResetOn;
            set.insert(*c);
        } else if (opt == "--split-delay") {
            // At most 60000 ms, one minute, which also fits the int it is stored in.
            const auto v = ParseNumber(value, 60000);
            if (!v) return invalid();
            out.Faults.SplitDelayMs = static_cast<int>(*v);
        } else if (opt == "--random-faults") {
            // The seed is limited to 32 bits here although the field holds 64. It is stored beside
            // Faults, whose entries are left as they are.
            const auto v = ParseNumber(value, 0xFFFFFFFF);
            if (!v) return invalid();
            out.RandomFaultSeed = *v;
        } else if (opt == "--close-after") {
            const auto v = ParseNumber(value, 1000000);
            // Zero is refused because CloseAfter uses 0 for never, which is what leaving the
            // option out already gives.
            if (!v || *v == 0) return invalid();
            out.Faults.CloseAfter = *v;
        }
    }
    // Checked after the loop so that --plant may stand anywhere among the options.
    if (!out.PlantPath.empty()) {
        // A plant's modules take their identity, image and faults from the inventory alone.
        static const std::set<std::string> kWithPlant = {"--plant",     "--port", "--log",
                                                         "--templates", "-h",     "--help"};
        // The set is sorted, so the message names the first offending option in that order, not
        // the first one typed: "--name A --bind B --plant C" reports --bind.
        for (const std::string& opt : given) {
            if (kWithPlant.contains(opt)) continue;
            error = "option '" + opt +
                    "' cannot be used with --plant (the inventory's sim: tags choose each module's faults)";
            return false;
        }
        // Port 0 is fine for a single module, so it can be refused only here, once a plant is
        // known to be wanted.
        if (out.Port == 0) {
            error = "--port 0 cannot be used with --plant: every module needs a port known to the inventory";
            return false;
        }
    }
    return true;
}

}  // namespace velt::sim
