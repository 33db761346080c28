#include <windows.h>

#include <atomic>

#include "platform/InterruptSignal.h"

namespace velt {
namespace {

std::atomic<CancelSignal*> g_cancel{nullptr};
std::atomic<bool> g_interrupted{false};

// Runs on a thread of its own that the system starts for the console event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    CancelSignal* cancel = g_cancel.load();
    // The second Ctrl+C is left to the system, which ends the program.
    if (cancel == nullptr || g_interrupted.exchange(true)) return FALSE;
    cancel->Raise();
    return TRUE;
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
}

}  // namespace velt
