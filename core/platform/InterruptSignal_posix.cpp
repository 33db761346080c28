#include <signal.h>

#include <atomic>

#include "platform/InterruptSignal.h"

namespace velt {
namespace {

std::atomic<CancelSignal*> g_cancel{nullptr};
struct sigaction g_oldInt {};
struct sigaction g_oldTerm {};

// Raising only sets an atomic flag and writes one byte: safe in a signal handler.
extern "C" void OnInterrupt(int /*signal*/) {
    if (CancelSignal* cancel = g_cancel.load()) cancel->Raise();
}

}  // namespace

InterruptRaisesCancel::InterruptRaisesCancel(CancelSignal& cancel) {
    static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<CancelSignal*>::is_always_lock_free);
    g_cancel.store(&cancel);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // The handler is taken back when it runs: a second Ctrl+C ends the program.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(SIGINT, &action, &g_oldInt);
    sigaction(SIGTERM, &action, &g_oldTerm);
}

InterruptRaisesCancel::~InterruptRaisesCancel() {
    sigaction(SIGINT, &g_oldInt, nullptr);
    sigaction(SIGTERM, &g_oldTerm, nullptr);
    g_cancel.store(nullptr);
}

}  // namespace velt
