#include "platform/UserAndComputer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RunProgram.h"

namespace velt {
namespace {

// What a system tool says, without its line end; empty when it is not there.
std::string ToolSays(const std::vector<std::string>& args) {
    ProgramOutcome outcome;
    if (RunProgram(args, outcome) || outcome.ExitCode != 0) return "";
    std::string text = outcome.Output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The names the logs keep are the ones the system's own tools give: the effective user's account and
// the host name.
TEST(UserAndComputer, NamesAreTheSystemsOwn) {
    const std::string user = ToolSays({"id", "-un"});
    const std::string host = ToolSays({"hostname"});
    if (user.empty() || host.empty()) GTEST_SKIP() << "no id or hostname here";
    EXPECT_EQ(user, CurrentUserName());
    EXPECT_EQ(host, ComputerName());
}

}  // namespace
}  // namespace velt
