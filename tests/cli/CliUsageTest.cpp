/*
 * Runs the built veltcfg as a process, once per row of a table, and compares the exit code and
 * both output streams. A row names a piece of text to be found in a stream, or leaves it empty to
 * demand silence there, so a message on the wrong stream fails as well.
 */
#include <gtest/gtest.h>

#include "support/RunProcess.h"

namespace velt {
namespace {

struct UsageCase {
    std::vector<std::string> Args;
    int ExitCode;
    std::string OutContains;  // empty: stdout must be empty
    std::string ErrContains;  // empty: stderr must be empty
};

class CliUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(CliUsage, ExitCodeAndOutput) {
    const UsageCase& c = GetParam();
    const test::ProcessResult r = test::RunProcess(VELT_VELTCFG_PATH, c.Args);
    EXPECT_EQ(c.ExitCode, r.ExitCode) << r.Err;
    if (c.OutContains.empty())
        EXPECT_EQ("", r.Out);
    else
        EXPECT_NE(std::string::npos, r.Out.find(c.OutContains)) << r.Out;
    if (c.ErrContains.empty())
        EXPECT_EQ("", r.Err);
    else
        EXPECT_NE(std::string::npos, r.Err.find(c.ErrContains)) << r.Err;
}

// Help wins over an unknown command: "bogus --help" exits with 0, "frobnicate" alone with 2. The
// port 70000 lies above the highest possible one, 65535, and 0x10 shows that a hex port is
// refused.
INSTANTIATE_TEST_SUITE_P(
    GlobalOptions, CliUsage,
    testing::Values(UsageCase{{"--version"}, 0, "veltcfg 4.3.1\n", ""},
                    UsageCase{{"--help"}, 0, "usage: veltcfg [GLOBAL OPTIONS] COMMAND", ""},
                    UsageCase{{"-h"}, 0, "Global options", ""},
                    UsageCase{{"bogus", "--help"}, 0, "usage:", ""},
                    UsageCase{{"check", "--help"}, 0, "usage: veltcfg [GLOBAL OPTIONS] check ", ""},
                    UsageCase{{}, 2, "", "usage: veltcfg"},
                    UsageCase{{"frobnicate"}, 2, "", "unknown command 'frobnicate'"},
                    UsageCase{{"--port"}, 2, "", "option '--port' needs a value"},
                    UsageCase{{"--port", "70000", "check", "x"}, 2, "", "invalid port '70000'"},
                    UsageCase{{"--port", "0x10", "check", "x"}, 2, "", "invalid port"},
                    UsageCase{{"--templates"}, 2, "", "option '--templates' needs a value"}));

}  // namespace
}  // namespace velt
