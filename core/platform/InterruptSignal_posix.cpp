#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX, <csignal> need not declare it

#include <atomic>
#include <thread>

#include "platform/InterruptSignal.h"

namespace velt {
namespace {

std::atomic<CancelSignal*> g_cancel{nullptr};
// Handlers running now: the guard does not let its cancel go while one still writes to it.
std::atomic<int> g_running{0};
struct sigaction g_oldInt {};
struct sigaction g_oldTerm {};

// Raising only sets an atomic flag and writes one byte: safe in a signal handler.
extern "C" void OnInterrupt(int /*signal*/) {
    g_running.fetch_add(1);
    if (CancelSignal* cancel = g_cancel.load()) cancel->Raise();
    g_running.fetch_sub(1);
}

}  // namespace

InterruptRaisesCancel::InterruptRaisesCancel(CancelSignal& cancel) {
    static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<CancelSignal*>::is_always_lock_free &&
                  std::atomic<int>::is_always_lock_free);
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
    // A handler that took the cancel before it was withdrawn may still be writing to it.
    while (g_running.load() != 0) std::this_thread::yield();
}

std::optional<bool> DeliverStopRequest(StopRequest request) {
    if (request == StopRequest::CloseConsole) return std::nullopt;
    const int signal = request == StopRequest::CtrlC ? SIGINT : SIGTERM;
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    if (now.sa_handler != OnInterrupt) return false;
    return raise(signal) == 0;
}

}  // namespace velt
