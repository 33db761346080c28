// The built programs: a wrong command line ends them with the usage and exit code 2 before any window
// opens (a program that got as far as its window would run until it is killed, and give no code 2).
#include <gtest/gtest.h>

#include "support/RunProcess.h"

namespace velt::mon {
namespace {

struct ProgramCase {
    const char* Program;
    std::vector<std::string> Args;
};

TEST(MonitorPrograms, WrongArgumentsPrintUsageAndExit2) {
    const ProgramCase cases[] = {
        {VELT_DIAG_MON_PATH, {}},
        {VELT_DIAG_MON_PATH, {"10.1.2"}},
        {VELT_DIAG_MON_PATH, {"127.0.0.1", "--port", "x"}},
        {VELT_DIAG_MON_PATH, {"127.0.0.1", "--interval", "5"}},
        {VELT_BT_MON_PATH, {"127.0.0.1"}},
        {VELT_BT_MON_PATH, {"127.0.0.1", "0400"}},
        {VELT_BT_MON_PATH, {"127.0.0.1", "0035", "extra"}},
    };
    for (const ProgramCase& c : cases) {
        const auto r = test::RunProcess(c.Program, c.Args, 20000);
        SCOPED_TRACE(std::string(c.Program) + (c.Args.empty() ? "" : " " + c.Args[0]));
        EXPECT_EQ(2, r.ExitCode);
        EXPECT_NE(std::string::npos, r.Err.find("usage: Velt")) << r.Err;
        EXPECT_EQ("", r.Out);
    }
}

TEST(MonitorPrograms, HelpGoesToStdout) {
    for (const char* program : {VELT_DIAG_MON_PATH, VELT_BT_MON_PATH}) {
        const auto r = test::RunProcess(program, {"--help"}, 20000);
        EXPECT_EQ(0, r.ExitCode);
        EXPECT_NE(std::string::npos, r.Out.find("--port N")) << program;
    }
}

}  // namespace
}  // namespace velt::mon
