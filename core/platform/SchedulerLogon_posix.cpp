#include "platform/SchedulerLogon.h"

namespace velt {

bool SchedulerNeedsPasswordForLoggedOffRuns() {
    return false;
}

std::string LoggedOffRunsNote() {
    // A user's timers run only while the user's systemd runs, which ends at the last logout unless
    // the user lingers.
    return "Runs while nobody is logged in need your user manager kept running: "
           "loginctl enable-linger $USER (once, as yourself). Where no user systemd runs, the "
           "crontab line to add is shown instead.";
}

}  // namespace velt
