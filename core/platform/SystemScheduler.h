#pragma once

#include <string>

#include "platform/ErrorText.h"

namespace velt {

// The system's own scheduler, which starts the plant's unattended runs: systemd user timers on POSIX
// (or, where no user systemd runs, a crontab line the user adds), Task Scheduler on Windows. The
// definitions themselves are made by the core for every system alike; this layer only hands them to
// the scheduler of the system the program runs on, reads them back and removes them.

// One scheduled run, in each system's own form.
struct ScheduledTaskTexts {
    // The name it is registered under: the base name of the unit files on POSIX, the task's name in
    // the program's own Task Scheduler folder on Windows. Letters, digits and '-' only.
    std::string Name;
    std::string TimerUnit;    // POSIX: the .timer unit's text
    std::string ServiceUnit;  // POSIX: the .service unit's text
    std::string CrontabLine;  // POSIX: the line to add where no user systemd runs
    std::string TaskXml;      // Windows: the task definition (Task Scheduler schema 1.2 or later)
};

// How a registration went.
struct ScheduledTaskPlace {
    bool Registered = false;  // the scheduler holds it and will start it
    // Where it was put, for people: "systemd user timer velt-plant-1a2b3c4d.timer",
    // "Task Scheduler task \VELT-AB-RIO\velt-plant-1a2b3c4d".
    std::string Where;
    // What the user still has to do: the crontab line and why (no user systemd), or how runs go on
    // while nobody is logged in. Empty when nothing.
    std::string Advice;
};

// Registers the task, replacing one of the same name. password, when not empty, is handed to the
// scheduler so that the task runs also while the user is not logged on (Windows; never kept by the
// program); empty: it runs while the user is logged on. Where the system has no scheduler that
// can take it (no user systemd), nothing is left behind and the place says what the user can do
// instead (Registered false, no error).
ErrorText RegisterScheduledTask(const ScheduledTaskTexts& task, const std::string& password,
                                ScheduledTaskPlace& place);

// What the scheduler holds under a name.
struct ScheduledTaskState {
    bool Found = false;
    std::string Definition;  // the task's XML (Windows), the timer unit's text (POSIX)
    std::string NextRun;     // as the scheduler tells it, for people; empty when it does not
};

// Reads back what is registered under the name.
ErrorText ReadScheduledTask(const std::string& name, ScheduledTaskState& state);

// Removes what RegisterScheduledTask registered under the name, and nothing else; removing a name
// that is not registered is no error (removed tells whether there was one).
ErrorText RemoveScheduledTask(const std::string& name, bool& removed);

}  // namespace velt
