#include <gtest/gtest.h>

#include <chrono>

#include "plant/UtcTime.h"

namespace velt {
namespace {

// The calendar by arithmetic alone: the epoch, a leap day, the turn of a century that is a leap year,
// the last second of a year, a day after 2038, and a time before the epoch.
TEST(UtcTime, StampsOfKnownMoments) {
    using namespace std::chrono;
    const struct {
        system_clock::time_point Time;
        const char* Stamp = "";
        const char* Text = "";
    } cases[] = {
        {system_clock::time_point{}, "19700101T000000Z", "1970-01-01 00:00:00 UTC"},
        {sys_days{year{2024} / February / 29} + hours{23} + minutes{59} + seconds{59}, "20240229T235959Z",
         "2024-02-29 23:59:59 UTC"},
        {sys_days{year{2000} / March / 1}, "20000301T000000Z", "2000-03-01 00:00:00 UTC"},
        {sys_days{year{1999} / December / 31} + seconds{86399} + milliseconds{999}, "19991231T235959Z",
         "1999-12-31 23:59:59 UTC"},
        {sys_days{year{2040} / July / 4} + hours{2} + minutes{3} + seconds{4}, "20400704T020304Z",
         "2040-07-04 02:03:04 UTC"},
        {system_clock::time_point{} - seconds{1}, "19691231T235959Z", "1969-12-31 23:59:59 UTC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Stamp, UtcStamp(c.Time));
        EXPECT_EQ(c.Text, UtcText(c.Time));
        EXPECT_EQ(c.Text, UtcTextOfStamp(c.Stamp));
        EXPECT_EQ(floor<seconds>(c.Time), TimeOfStamp(c.Stamp)) << c.Stamp;
    }
    EXPECT_EQ("yesterday", UtcTextOfStamp("yesterday"));
    for (const char* notATime : {"yesterday", "20240230T000000Z", "20241301T000000Z", "20240101T240000Z",
                                 "20240101T006000Z", "2024-01-01T000000Z", ""})
        EXPECT_FALSE(TimeOfStamp(notATime)) << notATime;
}

}  // namespace
}  // namespace velt
