/*
 * Answers the console questions on POSIX, where the streams need no setup, and routes stop signals
 * to one callback kept in a global, since a signal handler receives no context of its own.
 */
#include <unistd.h>

#include <csignal>

#include "platform/Console.h"

namespace velt {
namespace {

void (*g_stop)() = nullptr;

extern "C" void OnStopSignal(int /*signal*/) {
    if (g_stop != nullptr) g_stop();
}

}  // namespace

void PrepareStandardStreams() {}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

bool StandardInputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

void CallOnStopRequest(void (*stop)()) {
    // Stored before the handlers are installed, so a signal that arrives at once finds it.
    g_stop = stop;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    (void)std::signal(SIGPIPE, SIG_IGN);  // cannot fail for a valid signal and handler
}

}  // namespace velt
