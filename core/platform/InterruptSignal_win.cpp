#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

#include "platform/InterruptSignal.h"

namespace velt {
namespace {

std::atomic<CancelSignal*> g_cancel{nullptr};
std::atomic<bool> g_interrupted{false};
// Handlers running now: the guard does not let its cancel go while one still uses it.
std::atomic<int> g_running{0};
// Set when the guarded command has ended, for a close of the console that waits for it.
std::mutex g_endMutex;
std::condition_variable g_endChanged;
bool g_ended = false;
// Windows ends the process when the close event's handler returns, and at the latest some five
// seconds after the close: the handler waits for the command's end for a little less.
constexpr auto kCloseWait = std::chrono::milliseconds(4500);

// Runs on a thread of its own that the system starts for the console event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    g_running.fetch_add(1);
    CancelSignal* cancel = g_cancel.load();
    // The second Ctrl+C is left to the system, which ends the program.
    const bool first = cancel != nullptr && !g_interrupted.exchange(true);
    if (first) cancel->Raise();
    g_running.fetch_sub(1);
    if (event == CTRL_CLOSE_EVENT && cancel != nullptr) {
        // Closing the console window stops the command as Ctrl+C does, and waits for it to end, so
        // that what it still writes (the log's last lines, a --git commit) is not cut off.
        std::unique_lock lock(g_endMutex);
        g_endChanged.wait_for(lock, kCloseWait, [] { return g_ended; });
        return TRUE;
    }
    return first ? TRUE : FALSE;
}

}  // namespace

InterruptRaisesCancel::InterruptRaisesCancel(CancelSignal& cancel) {
    g_interrupted.store(false);
    {
        const std::lock_guard lock(g_endMutex);
        g_ended = false;
    }
    g_cancel.store(&cancel);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

InterruptRaisesCancel::~InterruptRaisesCancel() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    g_cancel.store(nullptr);
    // The command has ended: what it wrote goes out before a waiting close lets the process end.
    std::cout.flush();
    std::cerr.flush();
    {
        const std::lock_guard lock(g_endMutex);
        g_ended = true;
    }
    g_endChanged.notify_all();
    // A handler that took the cancel before it was withdrawn may still be raising it.
    while (g_running.load() != 0) std::this_thread::yield();
}

std::optional<bool> DeliverStopRequest(StopRequest request) {
    switch (request) {
        case StopRequest::CtrlC:
            return OnConsoleEvent(CTRL_C_EVENT) != FALSE;
        case StopRequest::CtrlBreak:
            return OnConsoleEvent(CTRL_BREAK_EVENT) != FALSE;
        case StopRequest::CloseConsole:
            return OnConsoleEvent(CTRL_CLOSE_EVENT) != FALSE;
    }
    return false;
}

}  // namespace velt
