/*
 * Asks veltcfg for help in-process, through string streams, and checks what is printed. The cases
 * are generated from the command table itself, so a command added there is tested with no change
 * here. Help for one command has to hold that command's synopsis and no other's; help without a
 * command has to list them all.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"

namespace velt {
namespace {

struct HelpRun {
    int Exit;
    std::string Out;
    std::string Err;
};

HelpRun Veltcfg(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int rc = cli::RunCli(args, "", out, err, false);
    return {rc, out.str(), err.str()};
}

// Each command of the table with each way of asking: the option after the command, before it, and after
// an argument of the command; -h and --help.
struct HelpCase {
    const cli::CommandSpec* Command;
    std::vector<std::string> Args;
};

// Two spellings in three places make six cases per command. The cases keep pointers into the
// table, and the test compares them by address, so Commands() has to hand out the same lasting
// table at each call.
std::vector<HelpCase> EveryCommandAsked() {
    std::vector<HelpCase> cases;
    for (const auto& cmd : cli::Commands()) {
        for (const char* option : {"--help", "-h"}) {
            cases.push_back({&cmd, {cmd.Name, option}});
            cases.push_back({&cmd, {option, cmd.Name}});
            cases.push_back({&cmd, {cmd.Name, "x.VeltAbRioAdpt", option}});
        }
    }
    return cases;
}

class CommandHelp : public testing::TestWithParam<HelpCase> {};

TEST_P(CommandHelp, PrintsThatCommandsUsageOnStdoutAndExitsZero) {
    const HelpCase& c = GetParam();
    const HelpRun r = Veltcfg(c.Args);
    EXPECT_EQ(cli::kExitOk, r.Exit);
    EXPECT_EQ("", r.Err);
    // Found at 0 means that the output starts with this line; the space after the name keeps a
    // longer command name from matching.
    EXPECT_EQ(0u, r.Out.find(std::string("usage: veltcfg [GLOBAL OPTIONS] ") + c.Command->Name + " "))
        << r.Out;
    EXPECT_NE(std::string::npos, r.Out.find(std::string("\n  ") + c.Command->Synopsis + "\n")) << r.Out;
    EXPECT_NE(std::string::npos, r.Out.find("\n  --templates DIR ")) << r.Out;
    // Its own text, not the list of every command.
    for (const auto& other : cli::Commands()) {
        if (&other != c.Command) {
            EXPECT_EQ(std::string::npos, r.Out.find(other.Synopsis)) << other.Name << " in:\n" << r.Out;
        }
    }
}

// Test names may hold only letters, digits and underscores, so "check --help" becomes
// "check___help_" plus the index, which keeps the names unique. The cast is needed because isalnum
// is undefined for negative char values.
std::string CaseName(const testing::TestParamInfo<HelpCase>& info) {
    std::string name;
    for (const auto& arg : info.param.Args) {
        for (char ch : arg) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        name += '_';
    }
    return name + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandHelp, testing::ValuesIn(EveryCommandAsked()), CaseName);

TEST(CommandHelp, TheWholeUsageListsEveryCommandOfTheTable) {
    for (const auto& args : {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"}}) {
        const HelpRun r = Veltcfg(args);
        EXPECT_EQ(cli::kExitOk, r.Exit);
        EXPECT_EQ("", r.Err);
        EXPECT_EQ(cli::UsageText(), r.Out);
        for (const auto& cmd : cli::Commands())
            EXPECT_NE(std::string::npos, r.Out.find(std::string("\n  ") + cmd.Synopsis + "\n")) << cmd.Name;
    }
}

// Here --version takes STAMP as its value, and the --help behind that pair still has to be seen.
TEST(CommandHelp, PlantRestoresOwnVersionOptionDoesNotHideTheHelp) {
    const HelpRun r = Veltcfg({"plant", "restore", "inv.csv", "NAME", "--version", "STAMP", "--help"});
    EXPECT_EQ(cli::kExitOk, r.Exit);
    EXPECT_EQ(0u, r.Out.find("usage: veltcfg [GLOBAL OPTIONS] plant ")) << r.Out;
}

}  // namespace
}  // namespace velt
