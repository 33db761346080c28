/*
 * Runs ParseMonitorArgs over tables of command lines: accepted ones with the fields they must
 * give, refused ones with their exact message, and help on its own. Each case parses into a new
 * MonitorArgs, so no value carries over from the case before. Messages are compared in full, so a
 * new wording in the parser has to be made here too.
 */
#include <gtest/gtest.h>

#include "MonitorArgs.h"

namespace velt::mon {
namespace {

using Args = std::vector<std::string>;

TEST(MonitorArgs, GoodCommandLines) {
    struct Case {
        MonitorKind Kind;
        Args Given;
        uint32_t Address;
        uint16_t Port;
        int IntervalMs;
        // Stays 0 in the Diag cases, where the parser does not set it.
        uint16_t BtModIdx;
    };
    // The defaults, port 42889 and 500 ms, are written as numbers, so a changed default shows up
    // here as a failure. The indexes are hexadecimal: "0035" is 3 * 16 + 5 = 53, and "03ef" is
    // 1007, the highest allowed. Intervals 100 and 60000 and port 65535 are the ends of their
    // ranges.
    const Case cases[] = {
        // As the launchers pass them.
        {MonitorKind::Diag, {"10.1.2.3"}, 0x0A010203, 42889, 500, 0},
        {MonitorKind::Bt, {"10.1.2.3", "0035"}, 0x0A010203, 42889, 500, 53},
        {MonitorKind::Bt, {"192.168.0.9", "03ef"}, 0xC0A80009, 42889, 500, 1007},
        // Options anywhere; a user may write the index in capitals or without leading zeros.
        {MonitorKind::Diag, {"--port", "5000", "127.0.0.1", "--interval", "100"}, 0x7F000001, 5000, 100, 0},
        {MonitorKind::Diag, {"127.0.0.1", "--interval", "60000"}, 0x7F000001, 42889, 60000, 0},
        {MonitorKind::Bt, {"127.0.0.1", "3EF", "--port", "65535"}, 0x7F000001, 65535, 500, 1007},
        {MonitorKind::Bt, {"127.0.0.1", "0"}, 0x7F000001, 42889, 500, 0},
    };
    for (const Case& c : cases) {
        MonitorArgs out;
        // The first argument labels a failure, so a case in this table needs at least one. EXPECT
        // rather than ASSERT lets the remaining fields and cases run after a mismatch.
        EXPECT_EQ(std::nullopt, ParseMonitorArgs(c.Kind, c.Given, out)) << c.Given[0];
        EXPECT_EQ(c.Address, out.Address);
        EXPECT_EQ(c.Port, out.Port);
        EXPECT_EQ(c.IntervalMs, out.IntervalMs);
        EXPECT_EQ(c.BtModIdx, out.BtModIdx);
        EXPECT_FALSE(out.Help);
    }
}

TEST(MonitorArgs, WrongCommandLinesSayWhy) {
    struct Case {
        MonitorKind Kind;
        Args Given;
        std::string Reason;
    };
    // Several cases lie one step outside a limit: ports 0 and 65536, intervals 99 and 60001, and
    // index 03f0, which is 1008. In the last case the option is refused before the positional
    // arguments are counted.
    const Case cases[] = {
        {MonitorKind::Diag, {}, "missing ADDRESS"},
        {MonitorKind::Diag, {"--port", "5000"}, "missing ADDRESS"},
        {MonitorKind::Bt, {"10.1.2.3"}, "missing IDX"},
        {MonitorKind::Diag, {"10.1.2.3", "0035"}, "unexpected argument '0035'"},
        {MonitorKind::Bt, {"10.1.2.3", "0035", "MONOUT"}, "unexpected argument 'MONOUT'"},
        {MonitorKind::Diag, {"10.1.2"}, "invalid address '10.1.2'"},
        {MonitorKind::Diag, {"10.1.2.256"}, "invalid address '10.1.2.256'"},
        {MonitorKind::Diag, {"0.0.0.0"}, "invalid address '0.0.0.0'"},
        {MonitorKind::Diag, {"module.local"}, "invalid address 'module.local'"},
        {MonitorKind::Bt, {"10.1.2.3", "03f0"}, "invalid BT module index '03f0'"},
        {MonitorKind::Bt, {"10.1.2.3", "00035"}, "invalid BT module index '00035'"},
        {MonitorKind::Bt, {"10.1.2.3", "0x35"}, "invalid BT module index '0x35'"},
        {MonitorKind::Bt, {"10.1.2.3", ""}, "invalid BT module index ''"},
        {MonitorKind::Diag, {"10.1.2.3", "--port"}, "option '--port' needs a value"},
        {MonitorKind::Diag, {"10.1.2.3", "--port", "0"}, "invalid value '0' for --port"},
        {MonitorKind::Diag, {"10.1.2.3", "--port", "65536"}, "invalid value '65536' for --port"},
        {MonitorKind::Diag, {"10.1.2.3", "--port", "+80"}, "invalid value '+80' for --port"},
        {MonitorKind::Diag, {"10.1.2.3", "--interval", "99"}, "invalid value '99' for --interval"},
        {MonitorKind::Diag, {"10.1.2.3", "--interval", "60001"}, "invalid value '60001' for --interval"},
        {MonitorKind::Bt, {"10.1.2.3", "0035", "--interval", "100"}, "unknown option '--interval'"},
        {MonitorKind::Diag, {"10.1.2.3", "--verbose"}, "unknown option '--verbose'"},
        {MonitorKind::Diag, {"-platform", "offscreen", "10.1.2.3"}, "unknown option '-platform'"},
    };
    for (const Case& c : cases) {
        MonitorArgs out;
        // A line that is wrongly accepted yields "accepted", which matches no reason in the table
        // and so fails with a readable text. The label checks for an empty list first, as back()
        // needs an element.
        EXPECT_EQ(c.Reason, ParseMonitorArgs(c.Kind, c.Given, out).value_or("accepted"))
            << (c.Given.empty() ? "" : c.Given.back());
    }
}

// Help is accepted without an ADDRESS or IDX for both kinds. The usage text must begin with the
// name that MonitorProgram gives, which keeps the two from drifting apart.
TEST(MonitorArgs, HelpNeedsNothingElse) {
    for (const MonitorKind kind : {MonitorKind::Diag, MonitorKind::Bt}) {
        MonitorArgs out;
        EXPECT_EQ(std::nullopt, ParseMonitorArgs(kind, {"--help"}, out));
        EXPECT_TRUE(out.Help);
        EXPECT_TRUE(
            MonitorUsage(kind).starts_with(std::string("usage: ") + MonitorProgram(kind) + " ADDRESS"));
    }
}

}  // namespace
}  // namespace velt::mon
