#include "platform/DetachedProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/PathNames.h"
#include "support/StandInProgram.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using test::ReadLines;
using test::TempDir;

TEST(DetachedProcessThreads, StartsByFullPathInWorkDirWithArgumentsAndLeavesNoZombie) {
    TempDir dir;
    const std::string name = ProgramFileName("Recorder");
    const std::string program = test::WriteStandInProgram(dir.Path(), name);
    // Arguments with blanks and shell characters reach the program unchanged: no shell is involved.
    auto pid = StartDetached(program, {name, "10.1.2.3", "a b;$(echo x)"}, dir.Path().string());
    ASSERT_TRUE(pid.has_value());

    ASSERT_TRUE(test::WaitForFile(dir.File(name + ".args")));
    EXPECT_EQ((std::vector<std::string>{program, dir.Path().string(), "10.1.2.3", "a b;$(echo x)"}),
              ReadLines(dir.File(name + ".args")));
    EXPECT_TRUE(test::ProcessIsGone(*pid)) << "the ended child was not reaped";
}

// What the system's parsing of a command line could take apart wrongly: blanks, quotes, backslashes
// before a quote and at the end, empty arguments, characters beyond ASCII, a folder with blanks.
TEST(DetachedProcessThreads, ArgumentsArriveAsGivenInAFolderWithBlanks) {
    TempDir dir;
    const std::filesystem::path folder = dir.Path() / u8"Pr\u00fcfstand 2";
    std::filesystem::create_directory(folder);
    const std::string name = ProgramFileName("Velt Mon");
    const std::string program = test::WriteStandInProgram(folder, name);
    const std::vector<std::string> args = {
        "10.1.2.3", "two words",         "",          "say \"hi\"",    "C:\\Program Files\\", "a\\\\b",
        "end\\\"",  "\\\\server\\share", "tab\there", "K\xC3\xBChlung"};
    std::vector<std::string> argv{name};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(StartDetached(program, argv, Utf8FromPath(folder)));

    const std::string record = Utf8FromPath(folder / PathFromUtf8(name + ".args"));
    ASSERT_TRUE(test::WaitForFile(record));
    std::vector<std::string> expected{program, Utf8FromPath(folder)};
    expected.insert(expected.end(), args.begin(), args.end());
    EXPECT_EQ(expected, ReadLines(record));
}

TEST(DetachedProcessThreads, MissingOrRelativeProgramStartsNothing) {
    TempDir dir;
    EXPECT_FALSE(StartDetached(dir.File("NoSuchProgram"), {"NoSuchProgram"}, dir.Path().string()));
    // A bare name is never looked up in PATH.
    EXPECT_FALSE(StartDetached("sh", {"sh", "-c", "true"}, dir.Path().string()));
    EXPECT_FALSE(StartDetached("cmd.exe", {"cmd.exe", "/c", "exit"}, dir.Path().string()));
    EXPECT_FALSE(StartDetached(test::WriteStandInProgram(dir.Path(), ProgramFileName("Recorder")), {},
                               dir.Path().string()));
}

struct CommandLineCase {
    std::vector<std::string> Args;
    std::optional<std::string> Line;
};

// The quoting that Windows programs reverse (CommandLineToArgvW); the start above runs it there.
TEST(DetachedProcess, WindowsCommandLineQuoting) {
    const std::vector<CommandLineCase> cases = {
        {{"VeltDiagMonAdpt.exe", "10.1.2.3"}, "VeltDiagMonAdpt.exe 10.1.2.3"},
        {{"Velt Mon.exe", "a b"}, "\"Velt Mon.exe\" \"a b\""},
        {{"p", ""}, "p \"\""},
        {{"p", "say \"hi\""}, "p \"say \\\"hi\\\"\""},
        {{"p", "C:\\Program Files\\"}, "p \"C:\\Program Files\\\\\""},
        {{"p", "C:\\dir\\"}, "p C:\\dir\\"},
        {{"p", "a\\\\\"b"}, "p \"a\\\\\\\\\\\"b\""},
        {{"p", "tab\there"}, "p \"tab\there\""},
        {{"C:\\Program Files\\x\\p.exe"}, "\"C:\\Program Files\\x\\p.exe\""},
        {{"say\"p.exe", "x"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line.value_or("(none)"));
        EXPECT_EQ(c.Line, WindowsCommandLine(c.Args));
    }
}

}  // namespace
}  // namespace velt
