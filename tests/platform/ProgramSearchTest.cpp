#include "platform/ProgramSearch.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace velt
