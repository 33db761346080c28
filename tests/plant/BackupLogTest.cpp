#include <gtest/gtest.h>

#include "plant/BackupLog.h"

namespace velt {
namespace {

// A message may hold commas, quotes and line breaks (texts from the module among them): each line of
// the log stays one CSV line, and reads back as it was shown.
TEST(BackupLog, MessagesStayOnTheirLineAndReadBack) {
    const BackupLogLine line{"20240301T020000Z",
                             "PRESS, 2",
                             "10.0.0.2:5000",
                             "not read",
                             false,
                             -1,
                             "bad \"image\",\r\nINJECTED,yes"};
    const std::string text = BackupLogText(line);
    EXPECT_EQ(
        "20240301T020000Z,\"PRESS, 2\",10.0.0.2:5000,not read,no,,\"bad "
        "\"\"image\"\",\\r\\nINJECTED,yes\"\r\n",
        text);

    const auto modules = SummariseBackupLog(std::string(kBackupLogHeader) + "\r\n" + text);
    ASSERT_EQ(1u, modules.size());
    const ModuleLogSummary& m = modules.at("PRESS, 2");
    EXPECT_EQ("bad \"image\",\\r\\nINJECTED,yes", m.Last.Message);
    EXPECT_EQ("not read", m.Last.Result);
    EXPECT_EQ(-1, m.Last.Differences);
    EXPECT_EQ("", m.LastChange);
}

// The last line of each module counts, and its last change is the last line that changed something;
// a damaged line is passed over.
TEST(BackupLog, SummaryHoldsTheLastLineAndTheLastChange) {
    const std::string log =
        "time,name,address,result,changed,differences,message\r\n"
        "20240301T020000Z,A,10.0.0.1,ok,yes,,first backup\r\n"
        "20240301T020000Z,B,10.0.0.2,ok,yes,,first backup\r\n"
        "20240302T020000Z,A,10.0.0.1,ok,yes,3,previous backup in history/A/20240302T020000Z.VeltAbRioAdpt\r\n"
        "\"damaged\r\n"
        "20240302T020000Z,B,10.0.0.2,ok,no,0,\r\n"
        "20240303T020000Z,A,10.0.0.1,unreachable,no,,VELT Command Timeout\r\n";
    const auto modules = SummariseBackupLog(log);
    ASSERT_EQ(2u, modules.size());
    EXPECT_EQ("20240303T020000Z", modules.at("A").Last.Time);
    EXPECT_EQ("unreachable", modules.at("A").Last.Result);
    EXPECT_EQ("20240302T020000Z", modules.at("A").LastChange);
    EXPECT_EQ("20240302T020000Z", modules.at("B").Last.Time);
    EXPECT_EQ(0, modules.at("B").Last.Differences);
    EXPECT_EQ("20240301T020000Z", modules.at("B").LastChange);
}

}  // namespace
}  // namespace velt
