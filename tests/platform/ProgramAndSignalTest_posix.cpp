#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX, <csignal> need not declare it
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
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

// Whether a process that is not our child has ended (a zombie that nobody reaps has ended too), waiting
// for that event at most limit.
bool EndsWithin(pid_t pid, int limitMs) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return errno == ESRCH;
    pollfd ended{fd, POLLIN, 0};
    int polled = 0;
    while ((polled = poll(&ended, 1, limitMs)) < 0 && errno == EINTR) {
    }
    close(fd);
    return polled == 1;
}

// A program with a time limit runs at most that long, and what it started with it, whatever they do
// with the output: at the limit the whole group is ended. Nothing it started outlives its run either.
TEST(RunProgram, TheLimitEndsTheProgramAndWhatItStarted) {
    const struct {
        const char* Script;  // writes the process id of the child it starts
        bool TimedOut;
        int ExitCode;  // the program's own, or -1 when it was ended
    } cases[] = {
        // The output closed, the program waits on.
        {"sleep 100 >/dev/null 2>&1 & echo $!; exec >/dev/null 2>&1; wait", true, -1},
        // The program ended, its child holds the output open.
        {"sleep 100 & echo $!", true, 0},
        // The program ended, its child runs on with the output closed.
        {"sleep 100 >/dev/null 2>&1 & echo $!", false, 0},
    };
    for (const auto& c : cases) {
        ProgramOptions options;
        options.TimeLimitMs = 300;
        ProgramOutcome outcome;
        ASSERT_FALSE(RunProgram({"sh", "-c", c.Script}, outcome, options)) << c.Script;
        EXPECT_EQ(c.TimedOut, outcome.TimedOut) << c.Script;
        EXPECT_EQ(c.ExitCode, outcome.ExitCode) << c.Script;
        const pid_t child = static_cast<pid_t>(std::stol(outcome.Output));
        ASSERT_GT(child, 0) << c.Script;
        // Ended by the run, not by its own sleep: far sooner than that.
        EXPECT_TRUE(EndsWithin(child, 50000)) << c.Script;
        if (!EndsWithin(child, 0)) kill(child, SIGKILL);
    }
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
