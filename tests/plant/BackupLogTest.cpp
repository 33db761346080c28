#include <gtest/gtest.h>

#include "plant/BackupLog.h"
#include "platform/FaultSeams.h"
#include "platform/Format.h"
#include "platform/PathNames.h"
#include "support/TempDir.h"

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

// The log is opened in spreadsheets: a cell that would be a formula is written as text, and reads
// back as the module's own name or message. An apostrophe that only starts a name is left alone, so
// older logs read as before.
TEST(BackupLog, CellsThatSpreadsheetsTakeAsFormulasAreWrittenAsText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+24V", "'+24V"},
        {"-A1", "'-A1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"'=x", "''=x"},
        {"'quoted", "'quoted"},
        {"A-1", "A-1"},
    };
    for (const auto& [name, cell] : cases) {
        const BackupLogLine line{"20240301T020000Z", name, "10.0.0.1", "ok", true, -1, name};
        const std::string text = BackupLogText(line);
        EXPECT_EQ(Format("20240301T020000Z,%s,10.0.0.1,ok,yes,,%s\r\n", cell.c_str(), cell.c_str()), text);
        const auto modules = SummariseBackupLog(text);
        ASSERT_EQ(1u, modules.count(name)) << text;
        EXPECT_EQ(name, modules.at(name).Last.Message);
    }
}

// A full disk cut the last line short: the next run starts on a line of its own, and the reader
// passes over the half line with a note instead of reading a made-up module from it.
TEST(BackupLog, ALineCutShortIsClosedAndPassedOverWithANote) {
    test::TempDir dir;
    const std::string folder = Utf8FromPath(dir.Path());
    ASSERT_FALSE(
        AppendBackupLog(folder, {"20240301T020000Z", "A", "10.0.0.1", "ok", true, -1, "first backup"}));
    FailFileWritesAfter(29);  // "20240302T020000Z,A,10.0.0.1,o"
    EXPECT_TRUE(AppendBackupLog(folder, {"20240302T020000Z", "A", "10.0.0.1", "ok", false, 0, ""}));
    FailFileWritesAfter(-1);
    ASSERT_FALSE(
        AppendBackupLog(folder, {"20240303T020000Z", "B", "10.0.0.2", "ok", true, -1, "first backup"}));
    const std::string log = test::ReadWholeFile(PathInFolder(folder, kBackupLogName));
    EXPECT_NE(std::string::npos, log.find("\r\n20240302T020000Z,A,10.0.0.1,o\r\n20240303T020000Z,B,")) << log;

    std::vector<std::string> notes;
    const auto modules = SummariseBackupLog(log, &notes);
    ASSERT_EQ(2u, modules.size());
    EXPECT_EQ("20240301T020000Z", modules.at("A").Last.Time);
    EXPECT_EQ("20240303T020000Z", modules.at("B").Last.Time);
    EXPECT_EQ(std::vector<std::string>{"backup-log.csv line 3 is not a whole log line (a write cut short?); "
                                       "passed over"},
              notes);

    // Before the mend: the same half line with the next line appended onto it.
    notes.clear();
    const auto joined = SummariseBackupLog(
        "20240302T020000Z,A,10.0.0.1,o20240303T020000Z,B,10.0.0.2,ok,yes,,first backup\r\n"
        "20240302T020000Z,A,10.0.0.1,ok,maybe,,\r\n",
        &notes);
    EXPECT_TRUE(joined.empty());
    EXPECT_EQ(2u, notes.size());
}

// Wherever a write was cut short, the half line is passed over with its note: at the end of the log,
// or closed by the next run's line end with that run's line after it. A line is whole only when it has
// its line end and every field, so a count or a message cut short never reads as the module's.
TEST(BackupLog, EveryCutOfALineIsPassedOver) {
    const std::string header = std::string(kBackupLogHeader) + "\r\n";
    const std::string whole = BackupLogText({"20240302T020000Z", "A", "10.0.0.1", "ok", true, 12,
                                             "previous in history/A/20240301T020000Z.VeltAbRioAdpt"});
    const std::string next =
        BackupLogText({"20240303T020000Z", "B", "10.0.0.2", "ok", true, -1, "first backup"});
    const std::vector<std::string> note = {
        "backup-log.csv line 2 is not a whole log line (a write cut short?); passed over"};
    // A cut closed by the next run still has every field from the comma before the message on.
    const size_t messageComma = whole.find(",12,") + 3;
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        const std::string half = whole.substr(0, cut);
        std::vector<std::string> notes;
        EXPECT_TRUE(SummariseBackupLog(header + half, &notes).empty()) << half;
        EXPECT_EQ(note, notes) << half;
        if (cut > messageComma) continue;
        notes.clear();
        std::string closed = header;
        closed.append(half).append("\r\n").append(next);
        const auto modules = SummariseBackupLog(closed, &notes);
        EXPECT_EQ(0u, modules.count("A")) << half;
        EXPECT_EQ(1u, modules.count("B")) << half;
        EXPECT_EQ(note, notes) << half;
    }
}

// Whole lines read whatever their line ends; a log whose header has no message column yet (a log
// begun before it) reads its lines without one, and the lines added to it since.
TEST(BackupLog, WholeLinesOfEveryFormRead) {
    const std::string header = std::string(kBackupLogHeader) + "\r\n";
    const std::string older = "time,name,address,result,changed,differences\r\n";
    const struct {
        const char* Name;
        std::string Log;
        int Differences;  // of module A; -2 when its line is passed over
    } cases[] = {
        {"whole", header + "20240302T020000Z,A,10.0.0.1,ok,no,3,\r\n", 3},
        {"line feeds only", header + "20240302T020000Z,A,10.0.0.1,ok,no,3,m\n", 3},
        {"no count", header + "20240302T020000Z,A,10.0.0.1,ok,yes,,first backup\r\n", -1},
        {"count cut short, closed", header + "20240302T020000Z,A,10.0.0.1,ok,no,3\r\n", -2},
        {"message cut short at the end", header + "20240302T020000Z,A,10.0.0.1,ok,no,3,previous in hi", -2},
        {"older log", older + "20240302T020000Z,A,10.0.0.1,ok,no,3\r\n", 3},
        {"older log, line added since", older + "20240302T020000Z,A,10.0.0.1,ok,no,3,m\r\n", 3},
        {"older log, cut at the end", older + "20240302T020000Z,A,10.0.0.1,ok,no,3", -2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> notes;
        const auto modules = SummariseBackupLog(c.Log, &notes);
        if (c.Differences == -2) {
            EXPECT_TRUE(modules.empty()) << c.Name;
            EXPECT_EQ(1u, notes.size()) << c.Name;
            continue;
        }
        ASSERT_EQ(1u, modules.count("A")) << c.Name;
        EXPECT_EQ(c.Differences, modules.at("A").Last.Differences) << c.Name;
        EXPECT_TRUE(notes.empty()) << c.Name;
    }
}

// A new log starts with its header line.
TEST(BackupLog, ANewLogStartsWithItsHeader) {
    test::TempDir dir;
    ASSERT_FALSE(
        AppendBackupLog(Utf8FromPath(dir.Path()), {"20240301T020000Z", "A", "10.0.0.1", "ok", true, -1, ""}));
    EXPECT_EQ(std::string(kBackupLogHeader) + "\r\n20240301T020000Z,A,10.0.0.1,ok,yes,,\r\n",
              test::ReadWholeFile(PathInFolder(Utf8FromPath(dir.Path()), kBackupLogName)));
}

}  // namespace
}  // namespace velt
