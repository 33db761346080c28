#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plant/PlantSchedule.h"
#include "plant/UtcTime.h"
#include "platform/RunProgram.h"
#include "support/StandInProgram.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

// What cron does to a command before /bin/sh gets it: a '%' after a backslash stays (the backslash
// goes), any other '%' ends the command (the rest is its input).
std::string AsCronPassesIt(const std::string& command) {
    std::string out;
    bool escaped = false;
    for (const char c : command) {
        if (escaped) {
            if (c == '%') out.pop_back();
            out += c;
            escaped = false;
            continue;
        }
        if (c == '%') break;
        out += c;
        escaped = c == '\\';
    }
    return out;
}

// The crontab line run as cron runs it starts veltcfg with exactly the arguments of the schedule.
TEST(ScheduleCrontabLine, ShellUnderCronGetsEveryArgumentAsItIs) {
    test::TempDir dir;
    const std::string veltcfg = test::WriteStandInProgram(dir.Path(), "veltcfg");
    PlantSchedule s;
    s.Inventory = "/p/it's 100%.csv";
    s.Into = "/b/$x\\%y `id` ;\"z\\";
    s.Git = true;
    s.OnChange = "notify \"it's\" $HOME %n \\%";
    ASSERT_FALSE(CheckSchedule(s));
    const std::string line = ScheduleTexts(s, veltcfg).CrontabLine;
    const std::string command = line.substr(line.find('\''));
    ProgramOutcome outcome;
    ASSERT_FALSE(RunProgram(
        {"/bin/sh", "-c", "cd '" + dir.Path().string() + "' && " + AsCronPassesIt(command)}, outcome));
    ASSERT_EQ(0, outcome.ExitCode) << outcome.Output;
    std::vector<std::string> args = test::ReadLines((dir.Path() / "veltcfg.args").string());
    ASSERT_GE(args.size(), 2U);
    args.erase(args.begin() + 1);  // the working folder
    EXPECT_EQ(ScheduledCommand(s, veltcfg), args);
}

// Central European time: summer time from 2026-03-29 02:00 to 2026-10-25 03:00.
class ScheduleRunsInSummerTimeZone : public ::testing::Test {
  protected:
    test::ScopedEnvironment zone{"TZ", "CET-1CEST,M3.5.0,M10.5.0/3"};
};

// A daily 02:30 stays 02:30 on the wall clock: an hour earlier in UTC in summer.
TEST_F(ScheduleRunsInSummerTimeZone, DailyRunKeepsItsLocalTimeAcrossTheChanges) {
    PlantSchedule daily;
    daily.Kind = ScheduleKind::Daily;
    daily.Hour = 2;
    daily.Minute = 30;
    PlantSchedule every4 = daily;
    every4.Kind = ScheduleKind::EveryHours;
    every4.EveryHours = 4;
    every4.Hour = 0;
    const std::vector<std::tuple<const PlantSchedule*, const char*, const char*>> cases = {
        {&daily, "20260328T000000Z", "20260328T013000Z"},   // winter
        {&daily, "20260329T120000Z", "20260330T003000Z"},   // summer
        {&daily, "20261025T120000Z", "20261026T013000Z"},   // winter again
        {&every4, "20260329T000000Z", "20260329T023000Z"},  // 04:30 summer time, three hours after 00:30
    };
    for (const auto& [schedule, now, next] : cases) {
        SCOPED_TRACE(now);
        EXPECT_EQ(next, UtcStamp(NextRun(*schedule, *TimeOfStamp(now))));
    }
    ScheduleRecord record;
    record.Schedule = daily;
    record.Registered = "20260301T000000Z";
    const auto due = LastDueRun(record, *TimeOfStamp("20260330T040000Z"));
    ASSERT_TRUE(due);
    EXPECT_EQ("20260330T003000Z", UtcStamp(*due));
    EXPECT_EQ("no scheduled backup since 2026-03-30 02:30; scheduled daily at 02:30",
              MissedRunText(record, "20260329T003000Z", *TimeOfStamp("20260330T040000Z")));
}

}  // namespace
}  // namespace velt
