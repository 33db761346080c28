#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/InterruptSignal.h"

namespace velt {
namespace {

// Ctrl+C and Ctrl+Break raise the cancel and are taken; the second is left to the system, which ends
// the program; without the guard the system's own handling is back.
TEST(StopRequest, FirstRaisesTheCancelTheSecondIsTheSystems) {
    for (const StopRequest request : {StopRequest::CtrlC, StopRequest::CtrlBreak}) {
        SCOPED_TRACE(request == StopRequest::CtrlC ? "Ctrl+C" : "Ctrl+Break");
        CancelSignal cancel;
        {
            InterruptRaisesCancel guard(cancel);
            EXPECT_EQ(std::optional<bool>(true), DeliverStopRequest(request));
            EXPECT_TRUE(cancel.IsRaised());
            EXPECT_EQ(std::optional<bool>(false), DeliverStopRequest(request));
        }
        EXPECT_EQ(std::optional<bool>(false), DeliverStopRequest(request));
    }
}

// Closing the console stops the command as Ctrl+C does, and the handler (after which Windows ends
// the process) returns only when the command has ended and written its last words.
TEST(StopRequestThreads, ClosingTheConsoleWaitsForTheCommandsEnd) {
    // Without a guard the system's handling stays: told, not waited for.
    if (!DeliverStopRequest(StopRequest::CloseConsole))
        GTEST_SKIP() << "POSIX: a terminal has no close event after which the system ends the program";
    std::mutex mutex;
    std::vector<std::string> steps;
    auto step = [&](const char* text) {
        const std::lock_guard lock(mutex);
        steps.emplace_back(text);
    };
    std::atomic<bool> guarded{false};
    std::thread command([&] {
        CancelSignal cancel;
        InterruptRaisesCancel guard(cancel);
        guarded = true;
        while (!cancel.IsRaised()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // What a stopped backup still does: the log's last lines, the commit.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        step("last lines written");
    });
    while (!guarded) std::this_thread::yield();
    const std::optional<bool> taken = DeliverStopRequest(StopRequest::CloseConsole);
    step("handler returned");
    command.join();
    EXPECT_EQ(std::optional<bool>(true), taken);
    EXPECT_EQ((std::vector<std::string>{"last lines written", "handler returned"}), steps);
}

}  // namespace
}  // namespace velt
