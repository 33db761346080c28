#pragma once

#include <string>

namespace velt {

// How the system's scheduler starts runs while nobody is logged on.

// Whether it needs the user's password for them (Task Scheduler: a task without a stored password
// has no network access, so it could reach no module); elsewhere they need no password.
bool SchedulerNeedsPasswordForLoggedOffRuns();

// What to tell the user about them, for this system.
std::string LoggedOffRunsNote();

}  // namespace velt
