#include <gtest/gtest.h>

#include "plant/BackupLog.h"
#include "platform/FaultSeams.h"
#include "platform/Format.h"
#include "platform/PathNames.h"
#include "support/TempDir.h"

namespace velt {
namespace {

// A message and the name the module gave may hold commas, quotes and line breaks (texts from the module
// among them): each line of the log stays one CSV line, and reads back as it was shown.
TEST(BackupLog, MessagesStayOnTheirLineAndReadBack) {
    const BackupLogLine line{"20240301T020000Z",
                             "PRESS, 2",
                             "10.0.0.2:5000",
                             "not read",
                             false,
                             -1,
                             "bad \"image\",\r\nINJECTED,yes",
                             "=LINE,\"3\"\r\n"};
    const std::string text = BackupLogText(line);
    EXPECT_EQ(
        "20240301T020000Z,\"PRESS, 2\",10.0.0.2:5000,not read,no,,\"bad "
        "\"\"image\"\",\\r\\nINJECTED,yes\",\"'=LINE,\"\"3\"\"\\r\\n\"\r\n",
        text);

    const auto modules = SummariseBackupLog(std::string(kBackupLogHeader) + "\r\n" + text);
    ASSERT_EQ(1u, modules.size());
    const ModuleLogSummary& m = modules.at("PRESS, 2");
    EXPECT_EQ("bad \"image\",\\r\\nINJECTED,yes", m.Last.Message);
    EXPECT_EQ("=LINE,\"3\"\\r\\n", m.Last.ReportedName);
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
        const BackupLogLine line{"20240301T020000Z", name, "10.0.0.1", "ok", true, -1, name, name};
        const std::string text = BackupLogText(line);
        EXPECT_EQ(Format("20240301T020000Z,%s,10.0.0.1,ok,yes,,%s,%s\r\n", cell.c_str(), cell.c_str(),
                         cell.c_str()),
                  text);
        const auto modules = SummariseBackupLog(text);
        ASSERT_EQ(1u, modules.count(name)) << text;
        EXPECT_EQ(name, modules.at(name).Last.Message);
        EXPECT_EQ(name, modules.at(name).Last.ReportedName);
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
    const std::string whole =
        BackupLogText({"20240302T020000Z", "A", "10.0.0.1", "ok", true, 12,
                       "previous in history/A/20240301T020000Z.VeltAbRioAdpt", "LINE-A"});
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

// A new log starts with its header line, and its lines name who ran the command.
TEST(BackupLog, ANewLogStartsWithItsHeader) {
    test::TempDir dir;
    ASSERT_FALSE(AppendBackupLog(
        Utf8FromPath(dir.Path()),
        {"20240301T020000Z", "A", "10.0.0.1", "ok", true, -1, "", "LINE-A", {"anna", "ENG-PC-3"}}));
    EXPECT_EQ(
        "time,name,address,result,changed,differences,message,reported name,user,computer\r\n"
        "20240301T020000Z,A,10.0.0.1,ok,yes,,,LINE-A,anna,ENG-PC-3\r\n",
        test::ReadWholeFile(PathInFolder(Utf8FromPath(dir.Path()), kBackupLogName)));
}

// Logs of both shapes read, and so do logs that hold both: a log begun before the reported name (whose
// lines this release keeps in that shape), and a new log that a release before appended to. A line is
// whole with every field of either shape and its line end; anything shorter, longer or unended is
// passed over with its note.
TEST(BackupLog, LinesWithAndWithoutTheReportedNameRead) {
    const std::string before = std::string(kBackupLogHeaderBefore) + "\r\n";
    const std::string header = std::string(kBackupLogHeader) + "\r\n";
    const std::string oldLine = "20240302T020000Z,A,10.0.0.1,ok,no,3,m\r\n";
    const std::string newLine = "20240303T020000Z,A,10.0.0.1,ok,no,4,m,LINE-A\r\n";
    const struct {
        const char* Name;
        std::string Log;
        int Differences;       // of module A's last line; -2 when none reads
        const char* Reported;  // the name of its last line
        size_t Notes;
    } cases[] = {
        {"old header, old line", before + oldLine, 3, "", 0},
        {"new header, new line", header + newLine, 4, "LINE-A", 0},
        {"old header, new line", before + oldLine + newLine, 4, "LINE-A", 0},
        {"new header, line of a release before", header + newLine + oldLine, 3, "", 0},
        {"new line with an empty name", header + "20240303T020000Z,A,10.0.0.1,ok,no,4,m,\r\n", 4, "", 0},
        {"name cut short at the end", header + oldLine + "20240303T020000Z,A,10.0.0.1,ok,no,4,m,LIN", 3, "",
         1},
        {"count cut short, closed", header + "20240303T020000Z,A,10.0.0.1,ok,no,4\r\n", -2, "", 1},
        {"a field too many", header + "20240303T020000Z,A,10.0.0.1,ok,no,4,m,LINE-A,x\r\n", -2, "", 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> notes;
        const auto modules = SummariseBackupLog(c.Log, &notes);
        EXPECT_EQ(c.Notes, notes.size()) << c.Name;
        if (c.Differences == -2) {
            EXPECT_TRUE(modules.empty()) << c.Name;
            continue;
        }
        ASSERT_EQ(1u, modules.count("A")) << c.Name;
        EXPECT_EQ(c.Differences, modules.at("A").Last.Differences) << c.Name;
        EXPECT_EQ("m", modules.at("A").Last.Message) << c.Name;
        EXPECT_EQ(c.Reported, modules.at("A").Last.ReportedName) << c.Name;
    }
}

// A line is added in the shape of the log it goes to: a new or empty log is begun with the reported
// name; a log begun before it (or without a header) keeps its shape, so that a release before, which
// reads only that shape, still reads every line of it.
TEST(BackupLog, ALineIsAddedInTheShapeOfItsLog) {
    const std::string before = std::string(kBackupLogHeaderBefore) + "\r\n";
    const std::string header = std::string(kBackupLogHeader) + "\r\n";
    const std::string oldLine = "20240301T020000Z,A,10.0.0.1,ok,yes,,first backup\r\n";
    const std::string newLine = "20240301T020000Z,A,10.0.0.1,ok,yes,,first backup,LINE-A\r\n";
    const BackupLogLine added{"20240302T020000Z", "A", "10.0.0.1", "ok", false, 0, "", "LINE-A"};
    const struct {
        const char* Name;
        bool Exists;  // whether the log is there before the line is added
        std::string Before;
        std::string Added;
    } cases[] = {
        {"no log yet", false, "", header + "20240302T020000Z,A,10.0.0.1,ok,no,0,,LINE-A,,\r\n"},
        {"empty log", true, "", header + "20240302T020000Z,A,10.0.0.1,ok,no,0,,LINE-A,,\r\n"},
        {"new log", true, header + newLine, "20240302T020000Z,A,10.0.0.1,ok,no,0,,LINE-A,,\r\n"},
        {"log begun before the name", true, before + oldLine, "20240302T020000Z,A,10.0.0.1,ok,no,0,\r\n"},
        {"log begun before the message", true, "time,name,address,result,changed,differences\r\n",
         "20240302T020000Z,A,10.0.0.1,ok,no,0,\r\n"},
        {"old log cut short", true, before + "20240301T020000Z,A,10.0",
         "\r\n20240302T020000Z,A,10.0.0.1,ok,no,0,\r\n"},
        {"log without a header", true, oldLine, "20240302T020000Z,A,10.0.0.1,ok,no,0,\r\n"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string folder = Utf8FromPath(dir.Path());
        const std::string path = PathInFolder(folder, kBackupLogName);
        if (c.Exists) test::WriteWholeFile(path, c.Before);
        ASSERT_FALSE(AppendBackupLog(folder, added)) << c.Name;
        const std::string log = test::ReadWholeFile(path);
        EXPECT_EQ(c.Before + c.Added, log) << c.Name;
        const auto modules = SummariseBackupLog(log);
        ASSERT_EQ(1u, modules.count("A")) << c.Name;
        EXPECT_EQ("20240302T020000Z", modules.at("A").Last.Time) << c.Name;
    }
}

// The names a log keeps for each module: that of its last line that holds one, and of its last such
// line of a good backup. A line without a name (the module gave none, was not reached, the line is
// older) leaves the name before it standing; restores are no such lines.
TEST(BackupLog, TheLastNamesKeptStandOverLinesWithoutOne) {
    const std::string log = std::string(kBackupLogHeader) +
                            "\r\n"
                            "20240301T020000Z,A,10.0.0.1,ok,yes,,first backup,LINE-A\r\n"
                            "20240302T020000Z,A,10.0.0.1,not read,no,,VELT Busy,LINE-B\r\n"
                            "20240303T020000Z,A,10.0.0.1,unreachable,no,,VELT Command Timeout,\r\n"
                            "20240304T020000Z,A,10.0.0.1,restored,yes,1,the approved file,LINE-C\r\n"
                            "20240301T020000Z,B,10.0.0.2,ok,yes,,first backup\r\n"
                            "20240302T020000Z,B,10.0.0.2,ok,no,0,,\r\n";
    const auto modules = SummariseBackupLog(log);
    ASSERT_EQ(2u, modules.size());
    const ModuleLogSummary& a = modules.at("A");
    EXPECT_EQ("20240302T020000Z", a.LastName.Time);
    EXPECT_EQ("LINE-B", a.LastName.Name);
    EXPECT_EQ("20240301T020000Z", a.LastOkName.Time);
    EXPECT_EQ("LINE-A", a.LastOkName.Name);
    EXPECT_EQ("LINE-C", a.LastRestore.ReportedName);
    EXPECT_EQ("", modules.at("B").LastName.Time);
    EXPECT_EQ("", modules.at("B").LastOkName.Name);
}

// The logs' headers of every release, and one of a later release with two columns more.
struct LogHeader {
    const char* Name;
    std::string Text;  // with its line end; empty for a log without a header
};
std::vector<LogHeader> EveryHeader() {
    return {{"no header", ""},
            {"header before the name", std::string(kBackupLogHeaderBefore) + "\r\n"},
            {"header with the name", std::string(kBackupLogHeaderWithReportedName) + "\r\n"},
            {"newest header", std::string(kBackupLogHeader) + "\r\n"},
            {"later release's header", std::string(kBackupLogHeader) + ",shift,badge\r\n"}};
}

// Lines of every shape in logs of every header: the three shapes read in any log (a release before
// appends its own shape to a newer log); a line longer than the newest shape reads only when the header
// has exactly its fields (a later release's line, whose further columns are passed over). Nine fields
// (a line cut after the user) and anything between the newest shape and the header are cut lines.
TEST(BackupLog, LinesOfEveryShapeReadInLogsOfEveryHeader) {
    const std::string stem = "20240302T020000Z,A,10.0.0.1,ok,no,3,m";
    const struct {
        const char* Name;
        std::string Line;
        const char* Reported;
        RunBy By;
        const char* ReadsOnlyUnder;  // the one header it reads under; nullptr: every header
        bool Reads;
    } lines[] = {
        {"line before the name", stem + "\r\n", "", {}, nullptr, true},
        {"line with the name", stem + ",LINE-A\r\n", "LINE-A", {}, nullptr, true},
        {"line with user and computer",
         stem + ",LINE-A,anna,ENG-PC-3\r\n",
         "LINE-A",
         {"anna", "ENG-PC-3"},
         nullptr,
         true},
        {"line cut after the user", stem + ",LINE-A,anna\r\n", "", {}, nullptr, false},
        {"later release's line",
         stem + ",LINE-A,anna,ENG-PC-3,night,7\r\n",
         "LINE-A",
         {"anna", "ENG-PC-3"},
         "later release's header",
         true},
        {"later release's line cut short", stem + ",LINE-A,anna,ENG-PC-3,night\r\n", "", {}, nullptr, false},
        {"a field more than the later header",
         stem + ",LINE-A,anna,ENG-PC-3,night,7,x\r\n",
         "",
         {},
         nullptr,
         false},
    };
    for (const LogHeader& header : EveryHeader()) {
        for (const auto& line : lines) {
            const bool reads = line.Reads && (line.ReadsOnlyUnder == nullptr ||
                                              std::string(line.ReadsOnlyUnder) == header.Name);
            std::vector<std::string> notes;
            const auto modules = SummariseBackupLog(header.Text + line.Line, &notes);
            const std::string where = std::string(header.Name) + ", " + line.Name;
            if (!reads) {
                EXPECT_TRUE(modules.empty()) << where;
                EXPECT_EQ(1u, notes.size()) << where;
                continue;
            }
            ASSERT_EQ(1u, modules.count("A")) << where;
            const BackupLogLine& read = modules.at("A").Last;
            EXPECT_TRUE(notes.empty()) << where;
            EXPECT_EQ(3, read.Differences) << where;
            EXPECT_EQ("m", read.Message) << where;
            EXPECT_EQ(line.Reported, read.ReportedName) << where;
            EXPECT_EQ(line.By, read.By) << where;
        }
    }
}

// The three shapes in one log, as releases sharing a folder leave it: each line reads in its own shape.
TEST(BackupLog, TheThreeShapesReadInOneLog) {
    const std::string log = std::string(kBackupLogHeader) +
                            "\r\n"
                            "20240301T020000Z,A,10.0.0.1,ok,yes,,first backup\r\n"
                            "20240302T020000Z,A,10.0.0.1,ok,yes,2,m,LINE-A\r\n"
                            "20240303T020000Z,A,10.0.0.1,ok,yes,4,m,LINE-A,anna,ENG-PC-3\r\n"
                            "20240304T020000Z,A,10.0.0.1,ok,no,0,,LINE-A\r\n"
                            "20240301T020000Z,B,10.0.0.2,ok,yes,,first backup,,bert,\r\n"
                            "20240302T020000Z,B,10.0.0.2,ok,no,0,\r\n";
    std::vector<std::string> notes;
    const auto modules = SummariseBackupLog(log, &notes);
    EXPECT_TRUE(notes.empty());
    ASSERT_EQ(2u, modules.size());
    const ModuleLogSummary& a = modules.at("A");
    EXPECT_EQ("20240304T020000Z", a.Last.Time);
    EXPECT_EQ(RunBy{}, a.Last.By);
    EXPECT_EQ("20240303T020000Z", a.LastChange);
    EXPECT_EQ((RunBy{"anna", "ENG-PC-3"}), a.LastChangeBy);
    const ModuleLogSummary& b = modules.at("B");
    EXPECT_EQ("20240301T020000Z", b.LastChange);
    EXPECT_EQ((RunBy{"bert", ""}), b.LastChangeBy);
}

// Who ran the command is kept as any other text of the line: a comma, a quote or a line break in a
// name stays on its line, a name a spreadsheet would take as a formula is written as text, and each
// reads back as it was shown.
TEST(BackupLog, WhoRanItStaysOnItsLineAndReadsBack) {
    const BackupLogLine line{"20240301T020000Z",
                             "A",
                             "10.0.0.1",
                             "ok",
                             true,
                             -1,
                             "",
                             "LINE-A",
                             {"o'brien, \"x\"\r\nINJECTED", "=cmd|' /C calc'!A0"}};
    const std::string text = BackupLogText(line, LogShape::WithUser);
    EXPECT_EQ(
        "20240301T020000Z,A,10.0.0.1,ok,yes,,,LINE-A,\"o'brien, \"\"x\"\"\\r\\nINJECTED\",'=cmd|' /C "
        "calc'!A0\r\n",
        text);
    const auto modules = SummariseBackupLog(std::string(kBackupLogHeader) + "\r\n" + text);
    ASSERT_EQ(1u, modules.count("A"));
    EXPECT_EQ("o'brien, \"x\"\\r\\nINJECTED", modules.at("A").Last.By.User);
    EXPECT_EQ("=cmd|' /C calc'!A0", modules.at("A").Last.By.Computer);
}

// A line is added in the shape of its log: with user and computer to a new log, to one of the newest
// header and to a later release's (whose own columns it leaves empty, as a line of a release before);
// without them to a log of the release before; without the name too to a log begun before it.
TEST(BackupLog, ALineWithWhoRanItIsAddedInTheShapeOfItsLog) {
    const BackupLogLine added{"20240302T020000Z", "A",           "10.0.0.1", "ok", false, 0, "",
                              "LINE-A",           {"anna", "PC"}};
    const std::string withUser = "20240302T020000Z,A,10.0.0.1,ok,no,0,,LINE-A,anna,PC\r\n";
    const std::string withName = "20240302T020000Z,A,10.0.0.1,ok,no,0,,LINE-A\r\n";
    const std::string before = "20240302T020000Z,A,10.0.0.1,ok,no,0,\r\n";
    const std::map<std::string, std::string> expected = {
        {"no header", before},       {"header before the name", before},   {"header with the name", withName},
        {"newest header", withUser}, {"later release's header", withUser},
    };
    for (const LogHeader& header : EveryHeader()) {
        test::TempDir dir;
        const std::string folder = Utf8FromPath(dir.Path());
        const std::string path = PathInFolder(folder, kBackupLogName);
        const std::string first = "20240301T020000Z,B,10.0.0.2,ok,yes,,first backup\r\n";
        test::WriteWholeFile(path, header.Text + first);
        ASSERT_FALSE(AppendBackupLog(folder, added)) << header.Name;
        const std::string log = test::ReadWholeFile(path);
        EXPECT_EQ(header.Text + first + expected.at(header.Name), log) << header.Name;
        std::vector<std::string> notes;
        const auto modules = SummariseBackupLog(log, &notes);
        EXPECT_TRUE(notes.empty()) << header.Name;
        ASSERT_EQ(1u, modules.count("A")) << header.Name;
    }
}

// The history's versions name who ran the run that kept them: a backup that found a change, a
// restore; a backup that changed nothing keeps none, and a line without the columns names no one.
TEST(BackupLog, EachVersionKeptNamesWhoRanItsRun) {
    const std::string log =
        std::string(kBackupLogHeader) +
        "\r\n"
        "20240301T020000Z,A,10.0.0.1,ok,yes,,first backup\r\n"
        "20240302T020000Z,A,10.0.0.1,ok,yes,2,m,LINE-A,anna,ENG-PC-3\r\n"
        "20240303T020000Z,A,10.0.0.1,ok,no,0,,LINE-A,carl,ENG-PC-4\r\n"
        "20240304T020000Z,A,10.0.0.1,restored,yes,2,the approved file,LINE-A,bert,HALL\r\n";
    const auto modules = SummariseBackupLog(log);
    const ModuleLogSummary& a = modules.at("A");
    const std::map<std::string, RunBy> kept = {{"20240301T020000Z", {}},
                                               {"20240302T020000Z", {"anna", "ENG-PC-3"}},
                                               {"20240304T020000Z", {"bert", "HALL"}}};
    EXPECT_EQ(kept, a.KeptBy);
    EXPECT_EQ((RunBy{"bert", "HALL"}), a.LastRestore.By);
    EXPECT_EQ((RunBy{"anna", "ENG-PC-3"}), a.LastChangeBy);
}

// A line with user and computer cut short is passed over wherever the cut: at the end of the log, or
// closed by the next run's line end, unless what is left is a whole line of an older shape (the price
// every older shape pays too) or the computer's name cut short.
TEST(BackupLog, ACutLineWithWhoRanItIsPassedOver) {
    const std::string header = std::string(kBackupLogHeader) + "\r\n";
    const std::string whole = BackupLogText(
        {"20240302T020000Z", "A", "10.0.0.1", "ok", true, 12, "msg", "LINE-A", {"anna", "ENG-PC-3"}},
        LogShape::WithUser);
    const std::string next =
        BackupLogText({"20240303T020000Z", "B", "10.0.0.2", "ok", true, -1, "first"}, LogShape::WithUser);
    for (size_t cut = 1; cut + 2 < whole.size(); ++cut) {
        const std::string half = whole.substr(0, cut);
        std::vector<std::string> notes;
        EXPECT_TRUE(SummariseBackupLog(header + half, &notes).empty()) << half;
        EXPECT_EQ(1u, notes.size()) << half;
    }
    // Closed after the user, or after the comma before it: nine fields, no shape.
    for (const std::string& half :
         {whole.substr(0, whole.find(",ENG")), whole.substr(0, whole.find(",anna") + 1)}) {
        std::vector<std::string> notes;
        std::string text = header + half;
        text += "\r\n" + next;
        const auto modules = SummariseBackupLog(text, &notes);
        EXPECT_EQ(0u, modules.count("A")) << half;
        EXPECT_EQ(1u, modules.count("B")) << half;
        EXPECT_EQ(1u, notes.size()) << half;
    }
}

}  // namespace
}  // namespace velt
