/*
 * Drives the schedule dialog by setting its fields directly, then calling OnOk, ApplySchedule or
 * ScheduleLine and checking the answers and texts. A ScriptedHost answers the message boxes, so an
 * expected box is queued before the OnOk call that raises it. After a refusal the same dialog is
 * changed and tried again, so the order of steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "plant/PlantHooks.h"
#include "plant/ScheduleDialog.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace velt {
namespace {

TEST(ScheduleDialog, AChosenProgramIsOneWordOfTheHook) {
    for (const std::string& program :
         {std::string("/usr/bin/notify-send"), std::string("C:\\Program Files\\n.exe"),
          std::string("/opt/say \"it\" now"), std::string("/a\tb"), std::string("a;b")}) {
        // Quoting is checked by a round trip: SplitCommandWords must give the path back as one
        // word, with its blanks, quotes, backslashes, tab or semicolon unchanged.
        const std::string text = ScheduleDialog::HookCommandFor(program);
        std::vector<std::string> words;
        ASSERT_EQ(std::nullopt, SplitCommandWords(text, words)) << text;
        EXPECT_EQ(std::vector<std::string>{program}, words) << text;
    }
    // A path with nothing to quote comes back bare; the round trip alone would also accept
    // needless quotes.
    EXPECT_EQ("/usr/bin/notify-send", ScheduleDialog::HookCommandFor("/usr/bin/notify-send"));
}

TEST(ScheduleDialog, OkRefusesWhatCannotBeRegistered) {
    test::TempDir dir;
    ScheduleDialog dialog(dir.File("plant.csv"), dir.File("backups"));
    EXPECT_FALSE(dialog.Existing);
    EXPECT_EQ(std::nullopt, dialog.LoadError);
    test::ScriptedHost host;
    EXPECT_TRUE(dialog.OnOk(host)) << "a new dialog holds a schedule that can be registered";

    dialog.Schedule.Kind = ScheduleKind::Weekdays;
    dialog.Schedule.Weekdays = 0;
    host.Expect(ScheduleDialog::kCaption, MsgAnswer::Ok);
    EXPECT_FALSE(dialog.OnOk(host));
    // 0x15 is 1 + 4 + 16, the bits of Monday, Wednesday and Friday.
    dialog.Schedule.Weekdays = 0x15;
    EXPECT_TRUE(dialog.OnOk(host));

    // Runs while nobody is logged on: a password where the scheduler needs one, none elsewhere.
    dialog.Schedule.WhenLoggedOff = true;
    if (ScheduleDialog::OffersLoggedOffRuns()) {
        host.Expect(ScheduleDialog::kCaption, MsgAnswer::Ok);
        EXPECT_FALSE(dialog.OnOk(host));
        EXPECT_NE(std::string::npos, host.asked.back().Text.find("password"));
        dialog.Password = "secret";
    }
    EXPECT_TRUE(dialog.OnOk(host));
    EXPECT_TRUE(host.Done());
}

std::map<std::string, ModuleLogSummary> LogOfRuns() {
    std::map<std::string, ModuleLogSummary> log;
    auto line = [&log](const std::string& name, const std::string& time, const std::string& result,
                       bool changed) {
        // The values are positional and follow the columns of the backup log: time, name, address,
        // result, changed, differences, message, reported name.
        log[name].Last = BackupLogLine{time, name, "10.0.0.1", result, changed, 0, "", ""};
    };
    // A, B and C share one time stamp and so count as one run, which gives the "3 modules: 2 ok, 1
    // unreachable" expected of the status line.
    line("A", "20261218T013000Z", "ok", false);
    line("B", "20261218T013000Z", "ok", true);
    line("C", "20261218T013000Z", "unreachable", false);
    line("D", "20261217T013000Z", "ok", true);  // left out of the last run
    return log;
}

TEST(ScheduleDialog, TheWindowsLineWarnsOfAMissedRun) {
    EXPECT_EQ("No schedule.", ScheduleLine(std::nullopt, LogOfRuns(), std::chrono::system_clock::now()));

    ScheduleRecord record;
    record.Schedule.Inventory = "/plant/plant.csv";
    record.Schedule.Into = "/plant/backups";
    record.Schedule.Kind = ScheduleKind::EveryHours;
    record.Schedule.EveryHours = 1;
    record.Schedule.Hour = 0;
    record.Schedule.Minute = 0;
    record.Registered = "20261201T000000Z";
    record.Where = "systemd user timer velt-plant-00000000.timer";
    // Hourly since the first of the month; the log's last run is days before "now".
    const auto now = *TimeOfStamp("20261220T120000Z");
    const std::string missed = ScheduleLine(record, LogOfRuns(), now);
    EXPECT_EQ(0U, missed.find("Warning: no scheduled backup since ")) << missed;
    EXPECT_NE(std::string::npos,
              missed.find("last run 2026-12-18 01:30:00 UTC: 3 modules: 2 ok, 1 unreachable"))
        << missed;
    // A run 20 minutes ago is no missed run.
    auto log = LogOfRuns();
    // A run due after 11:40 is at most 20 minutes old at 12:00, still within the grace, so nothing
    // counts as missed.
    log["A"].Last.Time = "20261220T114000Z";
    const std::string fine = ScheduleLine(record, log, now);
    // Only the beginning is compared: the next run depends on the local zone, which this test does
    // not set.
    EXPECT_EQ(0U, fine.find("Scheduled: backup every hour from 00:00 \xC2\xB7 next run ")) << fine;
}

TEST(ScheduleDialog, ApplyingLeavesNoPasswordBehind) {
    test::TempDir dir;
    ScheduleDialog dialog(dir.File("plant.csv"), dir.File("backups"));
    dialog.Schedule.Kind = ScheduleKind::Weekdays;  // no days: refused before anything is registered
    dialog.Schedule.WhenLoggedOff = true;
    dialog.Password = "secret";
    // An empty file is enough to stand for the program, so the refusal comes from the schedule and
    // not from a missing veltcfg.
    test::WriteWholeFile(dir.File("veltcfg"), "");
    const ScheduleOutcome outcome = ApplySchedule(dialog, dir.File("veltcfg"));
    EXPECT_FALSE(outcome.Done);
    EXPECT_EQ("The schedule was not set: a weekday schedule needs one or more days (mon-sun)", outcome.Text);
    // The password is cleared even though nothing was registered.
    EXPECT_TRUE(dialog.Password.empty());

    // Without the program the scheduler is to run, nothing is registered.
    dialog.Schedule.Kind = ScheduleKind::Daily;
    const ScheduleOutcome missing = ApplySchedule(dialog, dir.File("gone"));
    EXPECT_FALSE(missing.Done);
    EXPECT_EQ(0U, missing.Text.find("The schedule was not set: veltcfg is not installed beside this program"))
        << missing.Text;
    std::optional<ScheduleRecord> record;
    // No error and no record are separate results: the read must succeed and still find nothing
    // for this inventory and folder.
    ASSERT_EQ(std::nullopt, ReadScheduleRecord(dialog.Schedule.Inventory, dialog.Schedule.Into, record));
    EXPECT_FALSE(record);
}

}  // namespace
}  // namespace velt
