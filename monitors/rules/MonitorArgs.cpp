/*
 * Turns a monitor's command line into a MonitorArgs or gives the reason why it cannot.
 * ParseMonitorArgs goes through the arguments once, storing options as it meets them and
 * collecting the rest, and only then checks the number and meaning of what it collected. A request
 * for help ends the parse before those checks. An error can leave the result partly filled, so its
 * values count only when no reason comes back.
 */
#include "MonitorArgs.h"

#include <charconv>
#include <optional>

#include "model/RioCfg.h"
#include "module/Ipv4Address.h"
#include "module/MonitorLauncher.h"

namespace velt::mon {
namespace {

// Decimal digits only, within [min, max].
std::optional<uint32_t> ParseDecimal(const std::string& text, uint32_t min, uint32_t max) {
    uint32_t value = 0;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, value, 10);
    // For an unsigned value from_chars accepts no sign or leading space, so "+80" fails. Trailing
    // text, as in "80x", leaves ptr short of last, and a number too large for 32 bits shows in ec.
    if (text.empty() || ec != std::errc() || ptr != last || value < min || value > max) return std::nullopt;
    return value;
}

// A BT module index as the launcher writes it ("%04x"): one to four hexadecimal digits, below 1008.
std::optional<uint16_t> ParseBtModIdx(const std::string& text) {
    // The length is checked apart from the value: "00035" is refused although 0x35 itself would be
    // in range.
    if (text.empty() || text.size() > 4) return std::nullopt;
    unsigned value = 0;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, value, 16);
    // from_chars knows no "0x" prefix: it reads the 0 of "0x35" and stops at the x, so ptr != last
    // refuses it. The highest index is 03ef (1007).
    if (ec != std::errc() || ptr != last || value >= static_cast<unsigned>(kBtModCount)) return std::nullopt;
    return static_cast<uint16_t>(value);
}

}  // namespace

const char* MonitorProgram(MonitorKind kind) {
    return kind == MonitorKind::Diag ? kDiagMonProgram : kBtMonProgram;
}

std::string MonitorUsage(MonitorKind kind) {
    // The default and the limits are written out in these texts, so a change to the interval
    // constants in the header must be repeated here.
    if (kind == MonitorKind::Diag)
        return "usage: VeltDiagMonAdpt ADDRESS [--port N] [--interval MS]\n"
               "\n"
               "Shows the global diagnostic counters of the VELT-AB-RIO adapter module at ADDRESS\n"
               "(dotted IPv4, for example 10.1.2.3): the detected baud, the BT modules heard in each\n"
               "rack and the counters. Only reads; nothing is written to the module.\n"
               "\n"
               "Options:\n"
               "  --port N        TCP port of the module (default 42889)\n"
               "  --interval MS   time between reads, 100-60000 ms (default 500)\n"
               "  -h, --help      show this text\n";
    return "usage: VeltBtMonAdpt ADDRESS IDX [--port N]\n"
           "\n"
           "Shows one BT module of the VELT-AB-RIO adapter module at ADDRESS (dotted IPv4): its\n"
           "diagnostic record and its 64 BTW data words, read every 500 ms. IDX is the module's index\n"
           "(rack * 16 + I/O group * 2 + slot) in hexadecimal, 0000-03ef. Only reads; nothing is\n"
           "written to the module.\n"
           "\n"
           "Options:\n"
           "  --port N        TCP port of the module (default 42889)\n"
           "  -h, --help      show this text\n";
}

// Fields that the command line does not mention keep what out held before, so the defaults come
// from passing a newly made MonitorArgs.
ErrorText ParseMonitorArgs(MonitorKind kind, const std::vector<std::string>& args, MonitorArgs& out) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            out.Help = true;
            // The loop goes on after a help option, so a wrong option later on the line is still
            // reported.
            continue;
        }
        // For the BT monitor this stays false, and "--interval" falls through to the unknown
        // options below.
        const bool interval = arg == "--interval" && kind == MonitorKind::Diag;
        if (arg == "--port" || interval) {
            if (i + 1 >= args.size()) return "option '" + arg + "' needs a value";
            // The next argument is taken as the value whatever it looks like: "--port --help" is
            // an invalid port, not a request for help.
            const std::string& value = args[++i];
            const auto number = interval ? ParseDecimal(value, kMinIntervalMs, kMaxIntervalMs)
                                         : ParseDecimal(value, 1, 0xFFFF);
            if (!number) return std::string("invalid value '").append(value).append("' for ").append(arg);
            if (interval)
                out.IntervalMs = static_cast<int>(*number);
            else
                out.Port = static_cast<uint16_t>(*number);
            continue;
        }
        if (arg.starts_with("-")) return "unknown option '" + arg + "'";
        positional.push_back(arg);
    }
    if (out.Help) return std::nullopt;

    const size_t wanted = kind == MonitorKind::Diag ? 1 : 2;
    if (positional.empty()) return std::string("missing ADDRESS");
    if (positional.size() < wanted) return std::string("missing IDX");
    // With the count above wanted, positional[wanted] is the first argument too many.
    if (positional.size() > wanted) return "unexpected argument '" + positional[wanted] + "'";
    const auto address = ParseIpv4(positional[0]);
    // 0.0.0.0 is what an unset module address looks like; no module answers there.
    if (!address || *address == 0) return "invalid address '" + positional[0] + "'";
    out.Address = *address;
    if (kind == MonitorKind::Bt) {
        const auto idx = ParseBtModIdx(positional[1]);
        if (!idx) return "invalid BT module index '" + positional[1] + "'";
        out.BtModIdx = *idx;
    }
    return std::nullopt;
}

}  // namespace velt::mon
