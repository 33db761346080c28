/*
 * Runs the identify command in this process with string streams in place of the console, so that
 * exit code, stdout and stderr can be compared as text. A simulated module is started first where
 * an answer is needed, and the command is pointed at its port on loopback. Success is 0 with the
 * name on stdout, a module or connect error is 1, and wrong usage is 2.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Cli.h"
#include "support/LoopbackPorts.h"
#include "support/SimProcess.h"

namespace velt {
namespace {

struct CliRun {
    int Exit;
    std::string Out;
    std::string Err;
};

CliRun RunVeltcfg(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int rc = cli::RunCli(args, "", out, err, false);
    return {rc, out.str(), err.str()};
}

class IdentifyCommand : public ::testing::Test {
  protected:
    static std::string PortOf(const test::SimProcess& sim) { return std::to_string(sim.Port()); }
};

TEST_F(IdentifyCommand, PrintsTheModuleName) {
    test::SimProcess sim({"--port", "0", "--name", "PRESS LINE 2"});
    // The simulator is started with port 0 and its real port is read back by PortOf, so a
    // simulator that did not come up ends the test here.
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    const CliRun run = RunVeltcfg({"identify", "--ip", "127.0.0.1", "--port", PortOf(sim)});
    EXPECT_EQ(0, run.Exit);
    EXPECT_EQ("PRESS LINE 2\n", run.Out);
    EXPECT_EQ("", run.Err);
}

// A name with a line break and an escape sequence can neither forge a line nor drive the terminal.
TEST_F(IdentifyCommand, ControlCharactersOfTheNameAreShownEscaped) {
    test::SimProcess sim({"--port", "0", "--name", "LINE3\nVELT-IP Check: fake\x1b[31m"});
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    const CliRun run = RunVeltcfg({"identify", "--ip", "127.0.0.1", "--port", PortOf(sim)});
    EXPECT_EQ(0, run.Exit);
    // The doubled backslashes stand for visible text, a backslash and an n; the last \n is the
    // real line end after the name.
    EXPECT_EQ("LINE3\\nVELT-IP Check: fake\\x1b[31m\n", run.Out);
    EXPECT_EQ("", run.Err);
}

TEST_F(IdentifyCommand, ModuleMessageGoesToStderrUnderItsCaption) {
    test::SimProcess sim({"--port", "0", "--product-code", "25"});
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    // Here --port stands before the command, in the other tests after it: both places must be
    // accepted.
    const CliRun run = RunVeltcfg({"--port", PortOf(sim), "identify", "--ip", "127.0.0.1"});
    EXPECT_EQ(1, run.Exit);
    EXPECT_EQ("", run.Out);
    EXPECT_EQ("VELT-IP Check: ERROR: VELT-AB-RIO-SCAN Module Found (Expected VELT-AB-RIO-ADPT)\n", run.Err);
}

TEST_F(IdentifyCommand, ConnectFailureLosesItsTrailingLineEnd) {
    test::ClosedPort closed;
    const CliRun run = RunVeltcfg({"identify", "--ip", "127.0.0.1", "--port", std::to_string(closed.Port())});
    EXPECT_EQ(1, run.Exit);
    EXPECT_EQ("VELT-IP Check: TCP Connect Error=Connection refused (10061)\n", run.Err);
}

TEST_F(IdentifyCommand, WrongUsageExitsWith2) {
    // In order: no address, an option without its value, a part above 255, three parts instead of
    // four, and an argument too many.
    const std::vector<std::vector<std::string>> cases = {
        {"identify"},
        {"identify", "--ip"},
        {"identify", "--ip", "300.1.1.1"},
        {"identify", "--ip", "1.2.3"},
        {"identify", "--ip", "127.0.0.1", "extra"},
    };
    for (const auto& args : cases) {
        const CliRun run = RunVeltcfg(args);
        EXPECT_EQ(2, run.Exit) << args.back();
        EXPECT_EQ("", run.Out);
        EXPECT_NE(std::string::npos, run.Err.find("veltcfg: ")) << run.Err;
    }
}

}  // namespace
}  // namespace velt
