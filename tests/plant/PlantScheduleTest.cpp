/*
 * Pins down the rules of a plant schedule as plain values and text, without registering a task or
 * running a command. Small builders make schedules with valid paths, and the tests then pass them
 * to the validity check, the wording for people, the weekday parser, the task name, the command
 * line and the stored record. Functions that can refuse return an error that is false on success,
 * so EXPECT_FALSE and ASSERT_FALSE on them mean "accepted". The expected strings are exact, so a
 * change of wording in the program has to be made here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plant/PlantSchedule.h"
#include "plant/UtcTime.h"
#include "support/SystemCases.h"

namespace velt {
namespace {

// Both paths are absolute, so a schedule built here is refused only for its time or for what a
// test changes afterwards. The other two builders start from this one and replace the kind.
PlantSchedule Daily(int hour, int minute) {
    PlantSchedule s;
    s.Inventory = "/plant/line1.csv";
    s.Into = "/srv/backups";
    s.Kind = ScheduleKind::Daily;
    s.Hour = hour;
    s.Minute = minute;
    return s;
}

// The days are a bit mask, not a count: Weekdays(0, 6, 0) is a schedule that names no day at all.
PlantSchedule Weekdays(unsigned days, int hour, int minute) {
    PlantSchedule s = Daily(hour, minute);
    s.Kind = ScheduleKind::Weekdays;
    s.Weekdays = days;
    return s;
}

// The hour and minute are the start of the series: Every(4, 0, 30) reads "every 4 hours from
// 00:30".
PlantSchedule Every(int hours, int hour, int minute) {
    PlantSchedule s = Daily(hour, minute);
    s.Kind = ScheduleKind::EveryHours;
    s.EveryHours = hours;
    return s;
}

// One bit per day, Monday lowest and Sunday bit 6, so Mon, Wed and Fri together are 1 + 4 + 16 =
// 21 and 0x80 is no day.
constexpr unsigned kMon = 1, kWed = 4, kFri = 16, kSun = 64;

// What a schedule may not be, each with the reason the user reads.
TEST(PlantScheduleCheck, RefusesWhatCannotRunAndSaysWhy) {
    struct Case {
        const char* what;
        PlantSchedule schedule;
        std::string reason;  // a part of the text; empty: accepted
    };
    std::vector<Case> cases = {
        {"daily", Daily(2, 30), ""},
        {"every 6 hours", Every(6, 0, 15), ""},
        {"relative inventory", Daily(2, 30), "is not a full path"},
        {"relative folder", Daily(2, 30), "is not a full path"},
        {"line break in a hook", Daily(2, 30), "line break"},
        {"hour 24", Daily(24, 0), "no time of day"},
        {"minute 60", Daily(1, 60), "no time of day"},
        {"no days", Weekdays(0, 6, 0), "one or more days"},
        {"day bit beyond Sunday", Weekdays(0x80, 6, 0), "one or more days"},
        {"every 5 hours", Every(5, 0, 0), "does not divide the day evenly"},
        {"every 0 hours", Every(0, 0, 0), "does not divide the day evenly"},
        {"every 48 hours", Every(48, 0, 0), "does not divide the day evenly"},
        {"check with git", Daily(2, 30), "--git and --push are for a scheduled backup"},
        {"push without git", Daily(2, 30), "give --git too"},
        {"unclosed quote in a hook", Daily(2, 30), "--on-failure: "},
    };
    // These indexes count the rows of the table above from 0, so a row inserted or removed before
    // them needs them changed as well. Until these lines run, the rows concerned hold a plain
    // valid Daily(2, 30).
    cases[2].schedule.Inventory = "plant/line1.csv";
    cases[3].schedule.Into = "backups";
    cases[4].schedule.OnChange = "notify\nrm -rf /";
    cases[12].schedule.Check = true;
    cases[12].schedule.Git = true;
    cases[13].schedule.Push = true;
    cases[14].schedule.OnFailure = "mail \"ops";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ErrorText error = CheckSchedule(c.schedule);
        if (c.reason.empty()) {
            EXPECT_FALSE(error) << *error;
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the error. A schedule
            // wrongly accepted therefore ends the whole test, and the rows after it are not tried.
            ASSERT_TRUE(error);
            EXPECT_NE(std::string::npos, error->find(c.reason)) << *error;
        }
    }
}

TEST(PlantScheduleText, SaysWhenForPeople) {
    const std::vector<std::pair<PlantSchedule, std::string>> cases = {
        {Daily(2, 30), "daily at 02:30"},
        {Weekdays(kMon | kWed | kFri, 6, 0), "on Mon, Wed and Fri at 06:00"},
        {Weekdays(kSun, 23, 59), "on Sun at 23:59"},
        {Weekdays(kMon | kSun, 7, 5), "on Mon and Sun at 07:05"},
        {Every(4, 0, 30), "every 4 hours from 00:30"},
        {Every(1, 0, 0), "every hour from 00:00"},
    };
    for (const auto& [schedule, text] : cases) EXPECT_EQ(text, ScheduleText(schedule));
}

TEST(PlantScheduleText, ReadsAndWritesDays) {
    // Ranges include both ends, case is ignored and items need not be in order: "sat-sun,wed" is
    // 0x60 | 4 = 0x64.
    const std::vector<std::pair<std::string, unsigned>> good = {
        {"mon,wed,fri", kMon | kWed | kFri}, {"MON-FRI", 0x1f}, {"sat-sun,wed", 0x60 | kWed}, {"sun", kSun}};
    for (const auto& [text, days] : good) {
        unsigned parsed = 0;
        EXPECT_TRUE(ParseWeekdays(text, parsed)) << text;
        EXPECT_EQ(days, parsed) << text;
    }
    for (const char* bad : {"", "monday", "fri-mon", "mon,,wed", "mon,", "mo"}) {
        // 99 is a marker: a refused text must leave the caller's value as it was. "fri-mon" is
        // among the refused because a range may not wrap past Sunday.
        unsigned parsed = 99;
        EXPECT_FALSE(ParseWeekdays(bad, parsed)) << bad;
        EXPECT_EQ(99U, parsed) << bad;
    }
    EXPECT_EQ("mon,wed,fri", WeekdaysWords(kMon | kWed | kFri));
}

// The name must stay the same across versions: records and registered tasks are found by it.
TEST(PlantScheduleName, IsAStableHashOfBothPaths) {
    EXPECT_EQ("velt-plant-4e0a9bcf", ScheduleTaskName("/plant/line1.csv", "/srv/backups"));
    EXPECT_EQ("velt-plant-d7b38f47", ScheduleTaskName("/plant/line1.csv", "/srv/backups2"));
    // The paths do not run together: moving a character from one to the other is another schedule.
    EXPECT_NE(ScheduleTaskName("/a/b", "/c"), ScheduleTaskName("/a/", "b/c"));
}

TEST(PlantScheduleCommand, NamesTheCommandItsFolderAndOptions) {
    PlantSchedule backup = Daily(2, 30);
    backup.Git = true;
    backup.Push = true;
    backup.OnChange = "notify \"a b\"";
    // The result is a list of arguments, not a shell line, so the hook with its space and quotes
    // stays one element, unescaped.
    EXPECT_EQ((std::vector<std::string>{"/opt/velt/veltcfg", "plant", "backup", "/plant/line1.csv", "--into",
                                        "/srv/backups", "--git", "--push", "--on-change", "notify \"a b\""}),
              ScheduledCommand(backup, "/opt/velt/veltcfg"));
    PlantSchedule check = Daily(2, 30);
    check.Check = true;
    check.OnFailure = "mail ops";
    // The same folder is passed with --backups for a check but with --into for a backup.
    EXPECT_EQ((std::vector<std::string>{"/opt/velt/veltcfg", "plant", "check", "/plant/line1.csv",
                                        "--backups", "/srv/backups", "--on-failure", "mail ops"}),
              ScheduledCommand(check, "/opt/velt/veltcfg"));
}

TEST(PlantScheduleRecord, RoundTripsEveryFieldAndPassesOverUnknownKeys) {
    ScheduleRecord r;
    r.Schedule = Weekdays(kMon | kFri, 6, 5);
    // The value holds backslashes and an '=' of its own. Both must come back whole, so only the
    // first '=' of a line can end the key.
    r.Schedule.Into = "C:\\Backups\\line=1";
    r.Schedule.Git = true;
    r.Schedule.Push = true;
    r.Schedule.OnChange = "notify \"x\\y\"";
    r.Schedule.OnFailure = "two\nlines";
    r.Schedule.WhenLoggedOff = true;
    r.Registered = "20261218T124500Z";
    r.Where = "systemd user timer velt-plant-4e0a9bcf.timer";
    r.User = "anna";
    r.Computer = "eng-pc-7";
    const std::string text = ScheduleRecordText(r);
    // A raw line break would split the value over two lines of the record, so it has to be written
    // in an escaped form.
    EXPECT_EQ(std::string::npos, text.find("two\nlines"));

    ScheduleRecord back;
    ASSERT_FALSE(ReadScheduleRecordText(text, back));
    // Writing the record again compares what the writer puts out in one step. The two direct
    // comparisons after it cover the values that need the most care in reading.
    EXPECT_EQ(text, ScheduleRecordText(back));
    EXPECT_EQ(r.Schedule.OnFailure, back.Schedule.OnFailure);
    EXPECT_EQ(r.Schedule.Into, back.Schedule.Into);

    // A later program's keys, CR LF line ends and a line without '=' are passed over.
    std::string later = "colour=blue\r\n# note\r\n";
    for (char c : text) later += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ScheduleRecord fromLater;
    ASSERT_FALSE(ReadScheduleRecordText(later, fromLater));
    EXPECT_EQ(text, ScheduleRecordText(fromLater));

    ScheduleRecord refused;
    // The first text has both paths but lacks the rest of a schedule; the second is a complete
    // record with an hour of 25 added. Reading must refuse both.
    EXPECT_TRUE(ReadScheduleRecordText("inventory=/a\ninto=/b\n", refused));
    EXPECT_TRUE(ReadScheduleRecordText(text + "at=25:00\n", refused));
}

}  // namespace
}  // namespace velt
