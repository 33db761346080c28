#include <gtest/gtest.h>

#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX, <csignal> need not declare it

#include <string>

#include "platform/InterruptSignal.h"
#include "platform/RunProgram.h"

// The cases that start POSIX programs and raise POSIX signals.

namespace velt {
namespace {

// Arguments reach the program as they are: no shell sees them, so blanks, '$' and ';' stay text.
TEST(RunProgram, PassesTheArgumentVectorAsItIs) {
    ProgramOutcome outcome;
    ASSERT_FALSE(RunProgram({"printf", "%s|", "a b", "$HOME", ";ls", "`id`"}, outcome));
    EXPECT_EQ(0, outcome.ExitCode);
    EXPECT_EQ("a b|$HOME|;ls|`id`|", outcome.Output);
}

TEST(RunProgram, ReportsTheExitCodeBothOutputsAndAnEmptyInput) {
    ProgramOutcome outcome;
    ASSERT_FALSE(RunProgram({"sh", "-c", "echo out; echo err >&2; cat; exit 3"}, outcome));
    EXPECT_EQ(3, outcome.ExitCode);
    EXPECT_EQ("out\nerr\n", outcome.Output);
}

TEST(RunProgram, MissingProgramIsNamed) {
    ProgramOutcome outcome;
    const ErrorText error = RunProgram({"velt-no-such-program"}, outcome);
    ASSERT_TRUE(error);
    EXPECT_EQ("cannot start 'velt-no-such-program': No such file or directory", *error);
}

// Ctrl+C raises the cancel instead of ending the program; the handler is taken back by the first one
// (so a second Ctrl+C ends the program) and the program's own is back when the guard ends.
TEST(InterruptSignal, CtrlCRaisesTheCancelOnce) {
    struct sigaction own {};
    own.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGINT, &own, &before);
    {
        CancelSignal cancel;
        InterruptRaisesCancel guard(cancel);
        ASSERT_EQ(0, raise(SIGINT));
        EXPECT_TRUE(cancel.IsRaised());
        struct sigaction now {};
        sigaction(SIGINT, nullptr, &now);
        EXPECT_EQ(SIG_DFL, now.sa_handler);
    }
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(SIG_IGN, after.sa_handler);
    sigaction(SIGINT, &before, nullptr);
}

}  // namespace
}  // namespace velt
