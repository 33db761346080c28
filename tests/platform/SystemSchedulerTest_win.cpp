#include "platform/SystemScheduler.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "plant/PlantSchedule.h"
#include "platform/HostSystem.h"

namespace velt {
namespace {

// A name no other run of the tests uses, so that a task left behind by a crash is never taken for
// this run's.
std::string UniqueTaskName() {
    return "velt-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
}

ScheduledTaskTexts Task(const std::string& name, const std::string& into, int hour) {
    PlantSchedule schedule;
    schedule.Inventory = "C:\\Plant\\line 3.VeltAbRioInv";
    schedule.Into = into;
    schedule.Kind = ScheduleKind::Weekdays;
    schedule.Weekdays = 0b0010101;
    schedule.Hour = hour;
    schedule.Minute = 30;
    ScheduledTaskTexts task;
    task.Name = name;
    task.TaskXml = TaskDefinitionXml(schedule, {"C:\\Program Files\\VELT-AB-RIO\\veltcfg.exe", "plant",
                                                "backup", schedule.Inventory, "--into", schedule.Into});
    return task;
}

// Wine's Task Scheduler client starts the scheduler's service on every connection, and gives up when
// Wine's service manager answers "service database locked" (a start of another service in progress),
// as it often does in a fresh Wine session; Windows runs the service always. Under Wine that answer
// skips the test, saying so; anywhere else every error fails it.
bool WineLockedOut(const ErrorText& error) {
    return RunningUnderWine() && error && error->find("(0x80041315)") != std::string::npos;
}

#define ASSERT_NO_ERROR_OR_WINE_LOCKOUT(call)                         \
    do {                                                              \
        const ErrorText error_ = (call);                              \
        if (WineLockedOut(error_))                                    \
            GTEST_SKIP() << "Wine's service manager locked the Task " \
                            "Scheduler's service out: "               \
                         << *error_;                                  \
        ASSERT_EQ(std::nullopt, error_);                              \
    } while (false)

// Removes the task whatever the test's outcome.
class ScheduledTaskCleanup {
  public:
    explicit ScheduledTaskCleanup(std::string name) : name_(std::move(name)) {}
    ~ScheduledTaskCleanup() {
        bool removed = false;
        RemoveScheduledTask(name_, removed);
    }
    ScheduledTaskCleanup(const ScheduledTaskCleanup&) = delete;
    ScheduledTaskCleanup& operator=(const ScheduledTaskCleanup&) = delete;

  private:
    std::string name_;
};

// A task through its whole life in the program's folder: registered without a password (interactive
// logon, with the advice why runs need the user logged on), read back, replaced, removed, and gone.
// The password logon needs a real account's password: the definition's tests cover its logon type.
TEST(SystemScheduler, RegisterReadReplaceRemove) {
    const std::string name = UniqueTaskName();
    const ScheduledTaskCleanup cleanup(name);

    ScheduledTaskPlace place;
    ASSERT_NO_ERROR_OR_WINE_LOCKOUT(RegisterScheduledTask(Task(name, "D:\\Backups\\line 3", 6), "", place));
    EXPECT_TRUE(place.Registered);
    EXPECT_EQ("Task Scheduler task \\VELT-AB-RIO\\" + name, place.Where);
    EXPECT_NE(std::string::npos, place.Advice.find("logged on")) << place.Advice;
    EXPECT_NE(std::string::npos, place.Advice.find("password")) << place.Advice;

    ScheduledTaskState state;
    ASSERT_NO_ERROR_OR_WINE_LOCKOUT(ReadScheduledTask(name, state));
    ASSERT_TRUE(state.Found);
    EXPECT_NE(std::string::npos, state.Definition.find("D:\\Backups\\line 3<")) << state.Definition;

    // The same name again replaces the task.
    ASSERT_NO_ERROR_OR_WINE_LOCKOUT(RegisterScheduledTask(Task(name, "D:\\Backups\\line 4", 7), "", place));
    ASSERT_NO_ERROR_OR_WINE_LOCKOUT(ReadScheduledTask(name, state));
    ASSERT_TRUE(state.Found);
    EXPECT_NE(std::string::npos, state.Definition.find("D:\\Backups\\line 4<")) << state.Definition;
    EXPECT_EQ(std::string::npos, state.Definition.find("D:\\Backups\\line 3<")) << state.Definition;

    bool removed = false;
    ASSERT_NO_ERROR_OR_WINE_LOCKOUT(RemoveScheduledTask(name, removed));
    EXPECT_TRUE(removed);
    ASSERT_NO_ERROR_OR_WINE_LOCKOUT(ReadScheduledTask(name, state));
    EXPECT_FALSE(state.Found);
    EXPECT_TRUE(state.Definition.empty());
    ASSERT_NO_ERROR_OR_WINE_LOCKOUT(RemoveScheduledTask(name, removed));
    EXPECT_FALSE(removed);
}

// What the scheduler keeps is what runs: the program, its arguments, the trigger and the logon, and
// it tells the next start.
TEST(SystemScheduler, KeepsCommandTriggerAndLogon) {
    if (RunningUnderWine())
        GTEST_SKIP()
            << "Wine's Task Scheduler keeps a task's description and settings but writes no trigger, no "
               "action and no logon type back (empty <Triggers/> and <Exec/>) and tells no next run; the "
               "definition itself is checked by ScheduleTaskXml.*";
    const std::string name = UniqueTaskName();
    const ScheduledTaskCleanup cleanup(name);
    ScheduledTaskPlace place;
    ASSERT_EQ(std::nullopt, RegisterScheduledTask(Task(name, "D:\\Backups\\R&D line 3", 6), "", place));
    ScheduledTaskState state;
    ASSERT_EQ(std::nullopt, ReadScheduledTask(name, state));
    ASSERT_TRUE(state.Found);
    for (const char* part : {"<Command>C:\\Program Files\\VELT-AB-RIO\\veltcfg.exe</Command>",
                             "\"D:\\Backups\\R&amp;D line 3\"</Arguments>", "T06:30:00", "<Wednesday",
                             "<LogonType>InteractiveToken</LogonType>"})
        EXPECT_NE(std::string::npos, state.Definition.find(part)) << part << " in\n" << state.Definition;
    EXPECT_FALSE(state.NextRun.empty());
}

// A name that is not one (a path, an empty name) is refused before the scheduler sees it: it could
// otherwise put or remove a task outside the program's folder.
TEST(SystemScheduler, RefusesNamesThatAreNotPlain) {
    for (const std::string name : {"", "..\\velt-test", "\\velt-test", "velt test", "velt/test"}) {
        ScheduledTaskPlace place;
        EXPECT_NE(std::nullopt, RegisterScheduledTask(Task(name, "D:\\Backups", 6), "", place)) << name;
        EXPECT_FALSE(place.Registered) << name;
        ScheduledTaskState state;
        EXPECT_NE(std::nullopt, ReadScheduledTask(name, state)) << name;
        bool removed = true;
        EXPECT_NE(std::nullopt, RemoveScheduledTask(name, removed)) << name;
        EXPECT_FALSE(removed) << name;
    }
}

}  // namespace
}  // namespace velt
