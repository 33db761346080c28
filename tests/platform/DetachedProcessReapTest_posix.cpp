// How a started program is waited for on POSIX, where an ended child stays a zombie until it is.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "platform/DetachedProcess.h"
#include "support/StandInProgram.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using test::TempDir;

// At a thread limit the waiting thread cannot start: the start fails quietly and starts no child
// that nobody would reap. A child process runs it with its address space capped below a thread stack.
TEST(DetachedProcessThreads, NoThreadForTheWaitMeansNoStartAndNoEnd) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own mappings need the address space that is capped here";
#else
    TempDir dir;
    const std::string program = test::WriteStandInProgram(dir.Path(), "Recorder");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        const rlimit cap{now + (1u << 20), now + (1u << 20)};
        if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(3);
        // Stacks of ended threads are kept for reuse; idle threads use them up until none can start.
        for (int n = 0; n < 256; ++n) {
            try {
                std::thread([] { pause(); }).detach();
            } catch (const std::system_error&) {
                break;
            }
        }
        try {  // the limit holds: no further thread starts
            std::thread([] {}).detach();
            _exit(4);
        } catch (const std::system_error&) {
        }
        try {
            const auto pid = StartDetached(program, {"Recorder"}, dir.Path().string());
            _exit(pid ? 1 : 0);
        } catch (...) {
            _exit(5);  // the child must never return into the test runner
        }
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "the start ended the program (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(0, WEXITSTATUS(status))
        << "1: a child was started; 4: the thread limit was not reached; 5: the start threw";
    EXPECT_FALSE(std::filesystem::exists(dir.File("Recorder.args"))) << "a child was started";
#endif
}

TEST(DetachedProcessThreads, OtherChildrenAreLeftToTheirOwner) {
    TempDir dir;
    const std::string program = test::WriteStandInProgram(dir.Path(), "Recorder");
    pid_t own = fork();
    ASSERT_GE(own, 0);
    if (own == 0) _exit(7);

    auto pid = StartDetached(program, {"Recorder"}, dir.Path().string());
    ASSERT_TRUE(pid.has_value());
    ASSERT_TRUE(test::WaitForFile(dir.File("Recorder.args")));
    ASSERT_TRUE(test::ProcessIsGone(*pid));

    int status = 0;
    ASSERT_EQ(own, waitpid(own, &status, 0)) << "our own child was reaped by someone else";
    EXPECT_EQ(7, WEXITSTATUS(status));
}

}  // namespace
}  // namespace velt
