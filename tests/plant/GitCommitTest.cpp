#include "plant/GitCommit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PathNames.h"
#include "platform/RunProgram.h"
#include "support/TempDir.h"

namespace velt {
namespace {

std::string Git(const std::string& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"git", "-C", dir});
    ProgramOutcome outcome;
    EXPECT_FALSE(RunProgram(args, outcome));
    EXPECT_EQ(0, outcome.ExitCode) << outcome.Output;
    return outcome.Output;
}

// A first backup of a large plant: 1,000 modules with long names, far beyond what one command line
// takes on Windows (32,767 characters) and what one argument takes on Linux (the message alone
// passes 128 KiB). Every file is committed, under the whole message.
TEST(GitCommit, AThousandModulesWithLongNamesAreCommittedInOne) {
    ProgramOutcome version;
    if (auto error = RunProgram({"git", "--version"}, version)) GTEST_SKIP() << "no git here: " << *error;
    test::TempDir work;
    const std::string dir = Utf8FromPath(work.Path());
    Git(dir, {"init", "--quiet"});
    Git(dir, {"config", "user.name", "Plant Test"});
    Git(dir, {"config", "user.email", "plant@example.invalid"});

    std::vector<std::string> files;
    std::string message = "Backup: 1000 modules changed\n\nChanged modules:\n";
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "HALL-" + std::to_string(i) + "-" + std::string(140, 'x') + " #1 [west]";
        files.push_back(name + ".VeltAbRioAdpt");
        test::WriteWholeFile(work.File(files.back()), "module " + std::to_string(i) + "\n");
        message += name + "\n";
    }
    test::WriteWholeFile(work.File("notes.txt"), "not ours");
    Git(dir, {"add", "notes.txt"});  // staged by someone else: not part of this commit

    ASSERT_FALSE(CommitToGit(dir, files, message));
    EXPECT_EQ(message + "\n", Git(dir, {"log", "-1", "--format=%B"}));
    const std::string committed = Git(dir, {"show", "--name-only", "--format=", "HEAD"});
    EXPECT_EQ(1000u, static_cast<size_t>(std::count(committed.begin(), committed.end(), '\n')));
    EXPECT_EQ("A  notes.txt\n", Git(dir, {"status", "--porcelain", "--", "notes.txt"}));
}

}  // namespace
}  // namespace velt
