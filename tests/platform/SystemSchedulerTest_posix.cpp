/*
 * Runs registering, reading and removing a scheduled task against a shell script in place of
 * systemctl, so that no real timer is touched. The fixture points PATH and XDG_CONFIG_HOME into a
 * temporary folder, where the script logs its calls and the unit files are written. The tests then
 * compare the log, the files and the returned values with what each step should have done. A
 * marker file makes the script fail for one verb, which drives the error paths.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FaultSeams.h"
#include "platform/SystemScheduler.h"
#include "support/StandInProgram.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

// A stand-in for systemctl, alone on PATH: it records each call (its arguments in brackets) in
// calls.txt beside it, fails a verb for which a file "fail-VERB" lies beside it, and answers "show"
// with a time. The unit folder follows XDG_CONFIG_HOME into the test's folder.
class FakeSystemctl : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(bin());
        const std::string path = (bin() / "systemctl").string();
        test::WriteWholeFile(
            path,
            "#!/bin/sh\n"
            "dir=${0%/*}\n"
            "{ printf 'systemctl'; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; printf '\\n'; } "
            ">> \"$dir/calls.txt\"\n"
            "if [ -e \"$dir/fail-$2\" ]; then echo \"Failed to $2: no bus\" >&2; exit 1; fi\n"
            "if [ \"$2\" = show ]; then echo 'Sat 2026-12-19 02:30:00 CET'; fi\n"
            "exit 0\n");
        // A search along PATH passes over a file without execute permission.
        chmod(path.c_str(), 0755);
    }
    std::filesystem::path bin() const { return dir.Path() / "bin"; }
    std::filesystem::path units() const { return dir.Path() / "config" / "systemd" / "user"; }
    std::vector<std::string> Calls() const {
        const auto path = bin() / "calls.txt";
        // No log means that no call was made, which is a valid result and not a failed read.
        if (!std::filesystem::exists(path)) return {};
        return test::ReadLines(path.string());
    }
    void ClearCalls() const { std::filesystem::remove(bin() / "calls.txt"); }
    void Fail(const std::string& verb) const {
        // The script tests only whether the file exists, so its content does not matter.
        test::WriteWholeFile((bin() / ("fail-" + verb)).string(), "");
    }

    static ScheduledTaskTexts Task() {
        ScheduledTaskTexts t;
        t.Name = "velt-plant-4e0a9bcf";
        t.TimerUnit = "[Timer]\nOnCalendar=*-*-* 02:30:00\n";
        t.ServiceUnit = "[Service]\nExecStart=\"/opt/veltcfg\" \"plant\"\n";
        t.CrontabLine = "30 2 * * * '/opt/veltcfg' 'plant'";
        return t;
    }

    // Declared first because both variables below build their values from it. Members are
    // destroyed in reverse order, so the folder also outlasts them.
    test::TempDir dir;
    test::ScopedEnvironment pathVariable{"PATH", (dir.Path() / "bin").string()};
    test::ScopedEnvironment configVariable{"XDG_CONFIG_HOME", (dir.Path() / "config").string()};
};

TEST_F(FakeSystemctl, RegisterWritesBothUnitsAndEnablesTheTimer) {
    // A unit of someone else's in the folder is left alone throughout.
    std::filesystem::create_directories(units());
    test::WriteWholeFile((units() / "other.timer").string(), "mine");

    ScheduledTaskPlace place;
    // An ErrorText tests true when it holds an error, so ASSERT_FALSE means success here and
    // below.
    ASSERT_FALSE(RegisterScheduledTask(Task(), "", place));
    EXPECT_TRUE(place.Registered);
    EXPECT_EQ("systemd user timer velt-plant-4e0a9bcf.timer", place.Where);
    EXPECT_NE(std::string::npos, place.Advice.find("loginctl enable-linger "));
    EXPECT_EQ(Task().TimerUnit, test::ReadWholeFile((units() / "velt-plant-4e0a9bcf.timer").string()));
    EXPECT_EQ(Task().ServiceUnit, test::ReadWholeFile((units() / "velt-plant-4e0a9bcf.service").string()));
    // The order counts: the first call finds out whether a user systemd answers before anything is
    // written, and the reload makes systemd read the new units before enable names one of them.
    EXPECT_EQ((std::vector<std::string>{"systemctl [--user] [show-environment]",
                                        "systemctl [--user] [daemon-reload]",
                                        "systemctl [--user] [enable] [--now] [velt-plant-4e0a9bcf.timer]"}),
              Calls());

    // Registered again (a new time): the running timer is started anew with it.
    ClearCalls();
    ScheduledTaskTexts again = Task();
    again.TimerUnit = "[Timer]\nOnCalendar=*-*-* 03:00:00\n";
    ASSERT_FALSE(RegisterScheduledTask(again, "", place));
    EXPECT_EQ(again.TimerUnit, test::ReadWholeFile((units() / "velt-plant-4e0a9bcf.timer").string()));
    // Enabling with --now does not restart a timer that is already active, so without this call
    // the old time would stay in force.
    EXPECT_EQ("systemctl [--user] [restart] [velt-plant-4e0a9bcf.timer]", Calls().back());

    ScheduledTaskState state;
    ASSERT_FALSE(ReadScheduledTask("velt-plant-4e0a9bcf", state));
    EXPECT_TRUE(state.Found);
    EXPECT_EQ(again.TimerUnit, state.Definition);
    // The script gives this fixed answer whatever the timer unit says, so the check shows that the
    // output is passed on without its line end, not that the time was worked out.
    EXPECT_EQ("Sat 2026-12-19 02:30:00 CET", state.NextRun);
    EXPECT_EQ("systemctl [--user] [show] [velt-plant-4e0a9bcf.timer] [-p] [NextElapseUSecRealtime] [--value]",
              Calls().back());

    ClearCalls();
    bool removed = false;
    ASSERT_FALSE(RemoveScheduledTask("velt-plant-4e0a9bcf", removed));
    EXPECT_TRUE(removed);
    // The timer is disabled first, while systemd still knows its unit; the reload at the end makes
    // systemd forget the deleted files.
    EXPECT_EQ((std::vector<std::string>{"systemctl [--user] [show-environment]",
                                        "systemctl [--user] [disable] [--now] [velt-plant-4e0a9bcf.timer]",
                                        "systemctl [--user] [daemon-reload]"}),
              Calls());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(units()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(std::vector<std::string>{"other.timer"}, left);

    // Nothing registered: nothing to remove, and systemctl is not asked.
    ClearCalls();
    ASSERT_FALSE(RemoveScheduledTask("velt-plant-4e0a9bcf", removed));
    // removed and state.Found still hold true from the calls above, so false shows that both are
    // written even when nothing is found.
    EXPECT_FALSE(removed);
    EXPECT_TRUE(Calls().empty());
    ASSERT_FALSE(ReadScheduledTask("velt-plant-4e0a9bcf", state));
    EXPECT_FALSE(state.Found);
}

TEST_F(FakeSystemctl, FailedEnableLeavesNothingBehind) {
    // Enabling comes after both unit files are written, so their absence below shows that the
    // failure took them away again.
    Fail("enable");
    ScheduledTaskPlace place;
    const ErrorText error = RegisterScheduledTask(Task(), "", place);
    ASSERT_TRUE(error);
    EXPECT_NE(std::string::npos, error->find("Failed to enable: no bus")) << *error;
    EXPECT_FALSE(place.Registered);
    EXPECT_FALSE(std::filesystem::exists(units() / "velt-plant-4e0a9bcf.timer"));
    EXPECT_FALSE(std::filesystem::exists(units() / "velt-plant-4e0a9bcf.service"));
}

// Where no user systemd answers, or there is no systemctl at all, nothing is written and the user
// gets the crontab line instead.
TEST_F(FakeSystemctl, WithoutUserSystemdGivesTheCrontabLine) {
    // The order of the passes matters: the second deletes the script, and the marker file left by
    // the first then has no effect.
    for (const bool noSystemctl : {false, true}) {
        SCOPED_TRACE(noSystemctl ? "no systemctl" : "systemctl --user does not answer");
        if (noSystemctl)
            std::filesystem::remove(bin() / "systemctl");
        else
            Fail("show-environment");
        ScheduledTaskPlace place;
        ASSERT_FALSE(RegisterScheduledTask(Task(), "", place));
        EXPECT_FALSE(place.Registered);
        EXPECT_EQ("", place.Where);
        // A position of 0 means that the advice begins with this sentence.
        EXPECT_EQ(0U, place.Advice.find("No user systemd runs on this computer")) << place.Advice;
        EXPECT_NE(
            std::string::npos,
            place.Advice.find("add this line to your crontab (crontab -e) instead:\n" + Task().CrontabLine))
            << place.Advice;
        // Not even an empty unit folder may be made: config is the topmost folder on the way to
        // it.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "config"));
    }
}

// The tests' seam: the system's scheduler is not asked at all, and nothing is written for it.
TEST_F(FakeSystemctl, AHiddenSchedulerIsNeitherAskedNorWritten) {
    // Checks up to the call that turns this off again use EXPECT, since an ASSERT that failed
    // would return early and leave the scheduler hidden for later tests.
    HideSystemScheduler(true);
    ScheduledTaskPlace place;
    EXPECT_FALSE(RegisterScheduledTask(Task(), "", place));
    ScheduledTaskState state;
    EXPECT_FALSE(ReadScheduledTask(Task().Name, state));
    // Starts as true so that the check below proves the call sets it.
    bool removed = true;
    EXPECT_FALSE(RemoveScheduledTask(Task().Name, removed));
    HideSystemScheduler(false);
    EXPECT_FALSE(place.Registered);
    EXPECT_NE(std::string::npos, place.Advice.find(Task().CrontabLine));
    EXPECT_FALSE(state.Found);
    EXPECT_FALSE(removed);
    EXPECT_EQ(std::vector<std::string>{}, Calls());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "config"));
}

TEST_F(FakeSystemctl, RefusesANameThatIsNoUnitName) {
    ScheduledTaskTexts task = Task();
    // The name becomes part of a file name and of a systemctl argument, so an empty one, a path, a
    // blank and a dot are each refused before any call is made.
    for (const char* name : {"", "../x", "a b", "velt.timer"}) {
        task.Name = name;
        ScheduledTaskPlace place;
        EXPECT_TRUE(RegisterScheduledTask(task, "", place)) << name;
    }
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace velt
