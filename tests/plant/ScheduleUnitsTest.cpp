/*
 * Compares the systemd timer unit, service unit and crontab line made from a schedule with texts
 * written out by hand. Cases() pairs schedules with the parts that vary; the one test sets those
 * parts into the fixed lines of the unit files and compares whole strings, so even a changed blank
 * or line order fails. Only strings are built; no timer is registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plant/PlantSchedule.h"

namespace velt {
namespace {

constexpr const char* kVeltcfg = "/opt/velt tools/veltcfg";

struct UnitCase {
    const char* what;
    PlantSchedule schedule;
    std::string onCalendar;
    std::string execStart;  // after "ExecStart="
    std::string cron;
    // Only '%' is doubled here; '$', quotes and backslashes stand as given, unlike in ExecStart.
    std::string description;  // after "Description=" in the service
};

// Leaves Weekdays and EveryHours alone, so a caller that asks for one of those kinds sets the
// matching field afterwards.
PlantSchedule Plant(ScheduleKind kind, int hour, int minute) {
    PlantSchedule s;
    s.Inventory = "/plant/line 1.csv";
    s.Into = "/srv/back ups";
    s.Kind = kind;
    s.Hour = hour;
    s.Minute = minute;
    return s;
}

std::vector<UnitCase> Cases() {
    std::vector<UnitCase> cases;
    cases.push_back(
        {"daily, paths with blanks", Plant(ScheduleKind::Daily, 2, 30), "*-*-* 02:30:00",
         R"("/opt/velt tools/veltcfg" "plant" "backup" "/plant/line 1.csv" "--into" "/srv/back ups")",
         R"(30 2 * * * '/opt/velt tools/veltcfg' 'plant' 'backup' '/plant/line 1.csv' '--into' '/srv/back ups')",
         R"(VELT-AB-RIO plant backup of "/plant/line 1.csv" into "/srv/back ups")"});

    // Each target escapes in its own way: '%' becomes %% for systemd and \% for cron, '$' becomes
    // $$ in ExecStart but stays as it is inside the shell's single quotes, and a single quote in
    // the crontab line closes the quoting, adds \' and opens it again.
    UnitCase quotes{"weekdays, quotes, percent, dollar and backslash",
                    Plant(ScheduleKind::Weekdays, 6, 0),
                    "Mon,Wed,Fri *-*-* 06:00:00",
                    R"("/opt/velt tools/veltcfg" "plant" "backup" "/p/it's 100%%.csv" "--into" "/b/$$x\\y" )"
                    R"("--git" "--push" "--on-change" "notify \"it's\" $$HOME %%n")",
                    R"(0 6 * * 1,3,5 '/opt/velt tools/veltcfg' 'plant' 'backup' '/p/it'\''s 100\%.csv' )"
                    R"('--into' '/b/$x'\\'y' '--git' '--push' '--on-change' 'notify "it'\''s" $HOME \%n')",
                    R"(VELT-AB-RIO plant backup of "/p/it's 100%%.csv" into "/b/$x\y")"};
    // Bit 0 is Monday, so 1 | 4 | 16 gives Mon,Wed,Fri and cron's 1,3,5.
    quotes.schedule.Weekdays = 1 | 4 | 16;
    quotes.schedule.Inventory = "/p/it's 100%.csv";
    quotes.schedule.Into = "/b/$x\\y";
    quotes.schedule.Git = true;
    quotes.schedule.Push = true;
    quotes.schedule.OnChange = "notify \"it's\" $HOME %n";
    cases.push_back(quotes);

    // The minute is fixed and the hour steps: 00/4:30 and 0-23/4 both give 00:30, 04:30 and so on
    // to 20:30. A check passes the folder as --backups, while the description keeps the word
    // "into".
    UnitCase check{
        "every 4 hours, a check",
        Plant(ScheduleKind::EveryHours, 0, 30),
        "*-*-* 00/4:30:00",
        R"("/opt/velt tools/veltcfg" "plant" "check" "/plant/line 1.csv" "--backups" "/srv/back ups" )"
        R"("--on-failure" "mail ops")",
        R"(30 0-23/4 * * * '/opt/velt tools/veltcfg' 'plant' 'check' '/plant/line 1.csv' '--backups' )"
        R"('/srv/back ups' '--on-failure' 'mail ops')",
        R"(VELT-AB-RIO plant check of "/plant/line 1.csv" into "/srv/back ups")"};
    check.schedule.EveryHours = 4;
    check.schedule.Check = true;
    check.schedule.OnFailure = "mail ops";
    cases.push_back(check);

    // A step of 24 hours leaves one run a day, so both texts take the plain daily form without a
    // step.
    UnitCase daily{
        "every 24 hours",
        Plant(ScheduleKind::EveryHours, 5, 15),
        "*-*-* 05:15:00",
        R"("/opt/velt tools/veltcfg" "plant" "backup" "/plant/line 1.csv" "--into" "/srv/back ups")",
        R"(15 5 * * * '/opt/velt tools/veltcfg' 'plant' 'backup' '/plant/line 1.csv' '--into' '/srv/back ups')",
        R"(VELT-AB-RIO plant backup of "/plant/line 1.csv" into "/srv/back ups")"};
    daily.schedule.EveryHours = 24;
    cases.push_back(daily);

    UnitCase sunday{
        "Sunday only",
        Plant(ScheduleKind::Weekdays, 23, 59),
        "Sun *-*-* 23:59:00",
        R"("/opt/velt tools/veltcfg" "plant" "backup" "/plant/line 1.csv" "--into" "/srv/back ups")",
        R"(59 23 * * 0 '/opt/velt tools/veltcfg' 'plant' 'backup' '/plant/line 1.csv' '--into' '/srv/back ups')",
        R"(VELT-AB-RIO plant backup of "/plant/line 1.csv" into "/srv/back ups")"};
    // Sunday is bit 6, value 64, and cron's 0, so the crontab's weekday number is not simply the
    // bit plus one.
    sunday.schedule.Weekdays = 64;
    cases.push_back(sunday);

    // From hour 2 the step gives 2, 5, 8 and on to 23; three hours later it is 02:00 again, so the
    // interval holds across midnight.
    UnitCase every3{
        "every 3 hours from 02:00",
        Plant(ScheduleKind::EveryHours, 2, 0),
        "*-*-* 02/3:00:00",
        R"("/opt/velt tools/veltcfg" "plant" "backup" "/plant/line 1.csv" "--into" "/srv/back ups")",
        R"(0 2-23/3 * * * '/opt/velt tools/veltcfg' 'plant' 'backup' '/plant/line 1.csv' '--into' '/srv/back ups')",
        R"(VELT-AB-RIO plant backup of "/plant/line 1.csv" into "/srv/back ups")"};
    every3.schedule.EveryHours = 3;
    cases.push_back(every3);
    return cases;
}

// The timer and service units and the crontab line, every argument quoted as systemd and /bin/sh under
// cron split them, so that no path or hook can add an argument, a variable or a line.
TEST(ScheduleUnits, TimerServiceAndCrontabLineOfEachSchedule) {
    for (const UnitCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The text after << is evaluated only on failure, when CheckSchedule has returned a
        // message to dereference.
        ASSERT_FALSE(CheckSchedule(c.schedule)) << *CheckSchedule(c.schedule);
        const ScheduledTaskTexts t = ScheduleTexts(c.schedule, kVeltcfg);
        const std::string name = ScheduleTaskName(c.schedule.Inventory, c.schedule.Into);
        EXPECT_EQ(name, t.Name);
        // Built piece by piece: a chain of + in a loop makes a temporary string for each piece.
        std::string timer = "[Unit]\nDescription=";
        // ScheduleText supplies its own wording here, so the expected texts hold only the calendar
        // form. Unit= must carry the same name as the timer, with .service added.
        for (const std::string& part :
             {c.description, std::string(" ("), ScheduleText(c.schedule),
              std::string(")\n\n[Timer]\nOnCalendar="), c.onCalendar, std::string("\nPersistent=true\nUnit="),
              name, std::string(".service\n\n[Install]\nWantedBy=timers.target\n")})
            timer += part;
        EXPECT_EQ(timer, t.TimerUnit);
        std::string service = "[Unit]\nDescription=";
        for (const std::string& part : {c.description, std::string("\n\n[Service]\nType=oneshot\nExecStart="),
                                        c.execStart, std::string("\n")})
            service += part;
        EXPECT_EQ(service, t.ServiceUnit);
        EXPECT_EQ(c.cron, t.CrontabLine);
    }
}

}  // namespace
}  // namespace velt
