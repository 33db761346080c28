#include "platform/ProgramSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "plant/GitCommit.h"
#include "platform/PathNames.h"
#include "platform/RunProgram.h"
#include "support/StandInProgram.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

// Makes dir the current folder for as long as it lives.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path old_;
};

// A "git" lying in a shared plant folder that is the current folder is never the git that is started,
// whatever PATH says of the current folder (an empty entry and "." both name it); the same program
// in a full folder of PATH is.
TEST(ProgramSearch, AProgramInTheCurrentFolderIsNeverStartedByName) {
    test::TempDir shared;
    test::TempDir bin;
    const std::string git = ProgramFileName("git");
    test::WriteStandInProgram(shared.Path(), git);
    const InFolder here(shared.Path());
    const std::string sep(1, PathListSeparator());
    {
        const test::ScopedEnvironment path("PATH", sep + "." + sep + "relative" + sep);
        EXPECT_FALSE(FindProgramOnPath("git"));
        ProgramOutcome outcome;
        const ErrorText error = RunProgram({"git", "--version"}, outcome);
        ASSERT_TRUE(error);
        EXPECT_EQ("cannot start 'git': " + test::NoSuchFileText(), *error);
        const ErrorText commit = CommitToGit(Utf8FromPath(shared.Path()), {"a"}, "m");
        ASSERT_TRUE(commit);
        EXPECT_EQ("git is not available (cannot start 'git': " + test::NoSuchFileText() + ")", *commit);
        EXPECT_FALSE(std::filesystem::exists(shared.Path() / PathFromUtf8(git + ".args")))
            << "the git of the current folder was started";
    }

    // The stand-in itself may need the system's own programs, found after it.
    const std::string found = test::WriteStandInProgram(bin.Path(), git);
    const test::ScopedEnvironment path(
        "PATH", sep + "." + sep + Utf8FromPath(bin.Path()) + sep + EnvironmentVariable("PATH").value_or(""));
    EXPECT_EQ(found, FindProgramOnPath("git"));
    ProgramOutcome outcome;
    ASSERT_FALSE(RunProgram({"git", "--version"}, outcome));
    ASSERT_TRUE(test::WaitForFile(Utf8FromPath(shared.Path() / PathFromUtf8(git + ".args"))));
    EXPECT_EQ("--version", test::ReadLines(Utf8FromPath(shared.Path() / PathFromUtf8(git + ".args"))).back());
}

// A program is found by its name and by its file's name: "notify" and, on Windows, "notify.exe" too
// (not looked for as notify.exe.exe).
TEST(ProgramSearch, AProgramIsFoundByItsNameAndByItsFileName) {
    test::TempDir bin;
    const std::string found = test::WriteStandInProgram(bin.Path(), ProgramFileName("notify"));
    const test::ScopedEnvironment path("PATH", Utf8FromPath(bin.Path()));
    const test::ScopedEnvironment extensions("PATHEXT", ".com;.exe;.bat;.cmd");
    EXPECT_EQ(found, FindProgramOnPath("notify"));
    EXPECT_EQ(found, FindProgramOnPath(ProgramFileName("notify")));
}

// Windows finds a program by the extensions of PATHEXT, in their order, and a batch file among them; a
// batch file is not started, as cmd.exe would read its arguments by rules of its own: the message says
// how to run it instead.
TEST(ProgramSearch, ExtensionsAsWindowsSearchesThemAndNoBatchFileStarted) {
    if (auto reason = test::UnlessProgramExtensions()) GTEST_SKIP() << *reason;
    test::TempDir bin;
    test::WriteStandInProgram(bin.Path(), "notify.exe");
    test::WriteStandInProgram(bin.Path(), "tool.v2.exe");
    test::WriteWholeFile(bin.File("notify.cmd"), "@echo started\r\n");
    const test::ScopedEnvironment path("PATH", Utf8FromPath(bin.Path()));
    const struct {
        const char* Extensions;  // "": the system's own list
        const char* Name;
        const char* Found;  // "": none
    } cases[] = {
        {"", "notify", "notify.EXE"},
        {".CMD;.EXE", "notify", "notify.CMD"},
        {".cmd;.exe", "notify.exe", "notify.exe"},
        {".cmd;.exe", "NOTIFY.EXE", "NOTIFY.EXE"},
        {".exe", "tool.v2", "tool.v2.exe"},
        {";;.exe;exe", "notify", "notify.exe"},
        {".com", "notify", ""},
    };
    for (const auto& c : cases) {
        const test::ScopedEnvironment extensions("PATHEXT", c.Extensions);
        const auto found = FindProgramOnPath(c.Name);
        EXPECT_EQ(*c.Found == '\0' ? std::nullopt : std::optional<std::string>(bin.File(c.Found)), found)
            << c.Name << " with PATHEXT " << c.Extensions;
    }

    const test::ScopedEnvironment extensions("PATHEXT", ".CMD;.EXE");
    for (const std::string& program :
         {std::string("notify"), bin.File("notify.cmd"), bin.File("Notify.Cmd. ")}) {
        ProgramOutcome outcome;
        const ErrorText error = RunProgram({program, "a"}, outcome);
        ASSERT_TRUE(error) << program;
        const std::string file = program == "notify" ? bin.File("notify.CMD") : program;
        std::string expected = "cannot start '";
        expected.append(program).append("': '").append(file);
        expected.append("' is a batch file, which runs only as cmd.exe's command: cmd.exe /d /c ")
            .append(file);
        EXPECT_EQ(expected, *error);
    }
}

}  // namespace
}  // namespace velt
