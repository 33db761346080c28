/*
 * Tells callers on Windows that runs while nobody is logged on need the user's password, and
 * supplies the text that explains this to the user.
 */
#include "platform/SchedulerLogon.h"

namespace velt {

bool SchedulerNeedsPasswordForLoggedOffRuns() {
    return true;
}

std::string LoggedOffRunsNote() {
    return "Without your password the task runs only while you are logged on. Windows starts it "
           "while nobody is logged on only with the password stored by Task Scheduler: a task without "
           "it has no network access and could reach no module. The program hands the password to "
           "Windows and keeps no copy.";
}

}  // namespace velt
