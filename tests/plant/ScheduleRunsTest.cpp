#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plant/PlantSchedule.h"
#include "plant/ScheduleStatus.h"
#include "plant/UtcTime.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using TimePoint = std::chrono::system_clock::time_point;

TimePoint At(const char* stamp) {
    return *TimeOfStamp(stamp);
}

std::string StampOf(std::optional<TimePoint> time) {
    return time ? UtcStamp(*time) : std::string("none");
}

ScheduleRecord Record(ScheduleKind kind, int hour, int minute, const char* registered) {
    ScheduleRecord r;
    r.Schedule.Inventory = "/plant/line1.csv";
    r.Schedule.Into = "/srv/backups";
    r.Schedule.Kind = kind;
    r.Schedule.Hour = hour;
    r.Schedule.Minute = minute;
    r.Registered = registered;
    return r;
}

// The local zone is UTC here, so that the times below are the wall clock's; a zone with summer time
// is in the POSIX tests.
class ScheduleRuns : public ::testing::Test {
  protected:
    test::ScopedEnvironment zone{"TZ", "UTC0"};
};

// 2026-12-14 is a Monday.
TEST_F(ScheduleRuns, LastDueAndNextRunOfEachKind) {
    ScheduleRecord daily = Record(ScheduleKind::Daily, 2, 30, "20261201T000000Z");
    ScheduleRecord mwf = Record(ScheduleKind::Weekdays, 6, 0, "20261201T000000Z");
    mwf.Schedule.Weekdays = 1 | 4 | 16;
    ScheduleRecord every4 = Record(ScheduleKind::EveryHours, 0, 30, "20261201T000000Z");
    every4.Schedule.EveryHours = 4;
    ScheduleRecord lateRegistration = Record(ScheduleKind::Daily, 2, 30, "20261214T024500Z");
    struct Case {
        const char* what;
        const ScheduleRecord& record;
        const char* now;
        const char* lastDue;  // "none" when none is due
        const char* next;
    };
    const std::vector<Case> cases = {
        {"daily, within the grace", daily, "20261214T030000Z", "20261213T023000Z", "20261215T023000Z"},
        {"daily, past the grace", daily, "20261214T033000Z", "20261214T023000Z", "20261215T023000Z"},
        {"daily, before its time", daily, "20261214T020000Z", "20261213T023000Z", "20261214T023000Z"},
        {"weekdays, on a Sunday", mwf, "20261220T120000Z", "20261218T060000Z", "20261221T060000Z"},
        {"weekdays, Monday before", mwf, "20261214T050000Z", "20261211T060000Z", "20261214T060000Z"},
        {"every 4 hours", every4, "20261214T100000Z", "20261214T083000Z", "20261214T123000Z"},
        {"every 4 hours, late evening", every4, "20261214T230000Z", "20261214T203000Z", "20261215T003000Z"},
        {"registered after the day's time", lateRegistration, "20261214T050000Z", "none", "20261215T023000Z"},
        {"registered the day before", lateRegistration, "20261215T033000Z", "20261215T023000Z",
         "20261216T023000Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.lastDue, StampOf(LastDueRun(c.record, At(c.now))));
        EXPECT_EQ(c.next, UtcStamp(NextRun(c.record.Schedule, At(c.now))));
    }
}

TEST_F(ScheduleRuns, MissedRunTextWhenTheLogLacksTheDueRun) {
    ScheduleRecord daily = Record(ScheduleKind::Daily, 2, 30, "20261201T000000Z");
    const TimePoint now = At("20261214T040000Z");
    const std::string missed = "no scheduled backup since 2026-12-14 02:30; scheduled daily at 02:30";
    EXPECT_EQ(missed, MissedRunText(daily, "", now));
    EXPECT_EQ(missed, MissedRunText(daily, "20261213T023005Z", now));
    EXPECT_EQ("", MissedRunText(daily, "20261214T023004Z", now));
    // Within the grace the run may still be going on.
    EXPECT_EQ("", MissedRunText(daily, "20261213T023005Z", At("20261214T031000Z")));
    daily.Schedule.Check = true;
    EXPECT_EQ("no scheduled check since 2026-12-14 02:30; scheduled daily at 02:30",
              MissedRunText(daily, "", now));
    // Nothing was due since the registration.
    EXPECT_EQ("", MissedRunText(Record(ScheduleKind::Daily, 2, 30, "20261214T030000Z"), "", now));
}

// The missed run of an inventory and folder comes from the record and the log the schedule's runs
// write there: the backup log for a backup, the check log for a check.
TEST_F(ScheduleRuns, MissedRunOfAFolderReadsItsRecordAndItsLog) {
    test::TempDir dir;
    const std::string into = dir.Path().string();
    const std::string inventory = dir.File("plant.csv");
    const TimePoint now = At("20261214T040000Z");
    std::string text = "stale";
    ASSERT_FALSE(ScheduleMissedRun(inventory, into, now, text));
    EXPECT_EQ("", text);  // no schedule

    ScheduleRecord record = Record(ScheduleKind::Daily, 2, 30, "20261201T000000Z");
    record.Schedule.Inventory = inventory;
    record.Schedule.Into = into;
    const std::string recordPath = dir.File(ScheduleRecordFileName(ScheduleTaskName(inventory, into)));
    test::WriteWholeFile(recordPath, ScheduleRecordText(record));
    const std::string header = "time,name,address,result,changed,differences,message,reported name\r\n";
    test::WriteWholeFile(dir.File("backup-log.csv"), header + "20261214T023010Z,A,10.0.0.1,ok,no,0,,\r\n");
    ASSERT_FALSE(ScheduleMissedRun(inventory, into, now, text));
    EXPECT_EQ("", text);

    // A check's schedule reads the check log, where the run is missing.
    record.Schedule.Check = true;
    test::WriteWholeFile(recordPath, ScheduleRecordText(record));
    ASSERT_FALSE(ScheduleMissedRun(inventory, into, now, text));
    EXPECT_EQ("no scheduled check since 2026-12-14 02:30; scheduled daily at 02:30", text);
}

}  // namespace
}  // namespace velt
