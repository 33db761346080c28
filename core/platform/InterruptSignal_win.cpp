#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/InterruptSignal.h"

namespace velt {
namespace {

std::atomic<CancelSignal*> g_cancel{nullptr};
std::atomic<bool> g_interrupted{false};
// Handlers running now: the guard does not let its cancel go while one still uses it.
std::atomic<int> g_running{0};

// Runs on a thread of its own that the system starts for the console event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    g_running.fetch_add(1);
    CancelSignal* cancel = g_cancel.load();
    // The second Ctrl+C is left to the system, which ends the program.
    const bool first = cancel != nullptr && !g_interrupted.exchange(true);
    if (first) cancel->Raise();
    g_running.fetch_sub(1);
    return first ? TRUE : FALSE;
}

}  // namespace

InterruptRaisesCancel::InterruptRaisesCancel(CancelSignal& cancel) {
    g_interrupted.store(false);
    g_cancel.store(&cancel);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

InterruptRaisesCancel::~InterruptRaisesCancel() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    g_cancel.store(nullptr);
    // A handler that took the cancel before it was withdrawn may still be raising it.
    while (g_running.load() != 0) std::this_thread::yield();
}

}  // namespace velt
