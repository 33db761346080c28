// veltcfg and the names of files as a user gives them: characters beyond ASCII and blanks, and on
// Windows backslashes, device names, read-only files and files another program holds open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProcess.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

namespace fs = std::filesystem;

// Serves both as a valid input and as the expected result: running automap on kUnmapped must
// reproduce this file byte for byte.
constexpr const char* kSmall = VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt";
constexpr const char* kUnmapped = VELT_TEST_DATA_DIR "/e2e/small-unmapped.VeltAbRioAdpt";

class VeltcfgFileNames : public ::testing::Test {
  protected:
    // Starts the built program as a separate process, so the arguments pass through the system's
    // own handling of names. The tests then judge the exit code and the text the process wrote.
    static test::ProcessResult Run(const std::vector<std::string>& args) {
        return test::RunProcess(VELT_VELTCFG_PATH, args);
    }
    // Counts files and folders at every depth below dir; a default-constructed iterator marks the
    // end. A temporary file left behind therefore raises the count.
    size_t Entries() const {
        return static_cast<size_t>(
            std::distance(fs::recursive_directory_iterator(dir.Path()), fs::recursive_directory_iterator()));
    }

    // GoogleTest builds a new fixture for each test, so Entries() counts only what the running
    // test has put here.
    test::TempDir dir;
};

TEST_F(VeltcfgFileNames, NamesBeyondAsciiWithBlanksInAndOut) {
    // The u8 literals make the path from UTF-8 whatever the system's code page is, and
    // Utf8FromPath turns it into the text passed as an argument. Both folder and file names
    // contain blanks, which also tests the quoting of arguments.
    const fs::path folder = dir.Path() / u8"J\u00fcrgen" / u8"Anlage 3";
    fs::create_directories(folder);
    const std::string in = Utf8FromPath(folder / u8"Linie 3 \u2013 K\u00fchlung.VeltAbRioAdpt");
    const std::string out = Utf8FromPath(folder / u8"Linie 3 \u6771.VeltAbRioAdpt");
    test::WriteWholeFile(in, test::ReadWholeFile(kUnmapped));

    const auto r = Run({"automap", in, "-o", out});
    EXPECT_EQ(0, r.ExitCode) << r.Err;
    EXPECT_EQ("", r.Err);
    EXPECT_EQ(test::ReadWholeFile(kSmall), test::ReadWholeFile(out));
    const auto check = Run({"check", out});
    EXPECT_EQ(0, check.ExitCode) << check.Err;
    EXPECT_EQ("OK\n", check.Out);
    // A message names the file as the user typed it.
    const std::string missing = Utf8FromPath(folder / u8"fehlt \u00e4.VeltAbRioAdpt");
    EXPECT_EQ("veltcfg: cannot open '" + missing + "': " + test::NoSuchFileText() + "\n",
              Run({"check", missing}).Err);
}

TEST_F(VeltcfgFileNames, PathsWithBackslashes) {
    if (auto reason = test::UnlessBackslashSeparates()) GTEST_SKIP() << *reason;
    std::string out = dir.Path().string() + "\\sub\\out.VeltAbRioAdpt";
    fs::create_directory(dir.Path() / "sub");
    // The macro's path is joined with forward slashes, so each is replaced to give an input name
    // with backslashes only.
    std::string in = kUnmapped;
    for (char& c : in)
        if (c == '/') c = '\\';
    const auto r = Run({"automap", in, "-o", out});
    EXPECT_EQ(0, r.ExitCode) << r.Err;
    // Reading through the folder "sub" shows that the backslashes in out were taken as separators
    // and not as part of a file name.
    EXPECT_EQ(test::ReadWholeFile(kSmall), test::ReadWholeFile(dir.File("sub/out.VeltAbRioAdpt")));
}

// A device name is neither read nor written, with or without an extension: no port or printer is
// opened and no file of that name appears.
TEST_F(VeltcfgFileNames, DeviceNamesAreNeitherReadNorWritten) {
    if (auto reason = test::UnlessDeviceNames()) GTEST_SKIP() << *reason;
    for (const std::string& name : test::NonRegularNames(dir.Path())) {
        SCOPED_TRACE(name);
        const auto check = Run({"check", name});
        EXPECT_EQ(1, check.ExitCode);
        EXPECT_EQ("veltcfg: cannot open '" + name + "': Is a reserved device name\n", check.Err);
        // The input is a good file, so the failure can only come from the output name.
        const auto automap = Run({"automap", kSmall, "-o", name});
        EXPECT_EQ(1, automap.ExitCode);
        EXPECT_EQ(
            "veltcfg: Unable to write '" + name + "': cannot replace the file (Is a reserved device name)\n",
            automap.Err);
    }
    EXPECT_EQ(0u, Entries());
}

TEST_F(VeltcfgFileNames, AReadOnlyOutIsKeptWithTheSystemsReason) {
    if (auto reason = test::UnlessReadOnlyFilesAreKept()) GTEST_SKIP() << *reason;
    const std::string out = dir.File("plant.VeltAbRioAdpt");
    test::WriteWholeFile(out, "old\r\n");
    // All three write bits are removed, leaving the file readable for the comparison below.
    fs::permissions(out, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto r = Run({"automap", kSmall, "-o", out});
    // Write access returns before the checks, because Windows refuses to delete a read-only file
    // and the folder has to be cleared afterwards.
    fs::permissions(out, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(1, r.ExitCode);
    // Position 0 means the message begins with this text. The reason after the parenthesis is the
    // system's and is left open.
    EXPECT_EQ(0u, r.Err.find("veltcfg: Unable to write '" + out + "': cannot replace the file (")) << r.Err;
    EXPECT_EQ("old\r\n", test::ReadWholeFile(out));
    EXPECT_EQ(1u, Entries());
}

// A file another program holds open without sharing (a spreadsheet that has the alias file open):
// a clear message, and nothing lost.
TEST_F(VeltcfgFileNames, AFileHeldOpenByAnotherProgram) {
    if (auto reason = test::UnlessExclusiveOpen()) GTEST_SKIP() << *reason;
    const std::string file = dir.File("plant.VeltAbRioAdpt");
    const std::string original = test::ReadWholeFile(kUnmapped);
    test::WriteWholeFile(file, original);
    auto hold = test::HoldExclusively(file);
    // Without the hold the runs below would succeed and prove nothing, so the test stops here.
    ASSERT_TRUE(hold);

    const auto check = Run({"check", file});
    EXPECT_EQ(1, check.ExitCode);
    EXPECT_EQ(0u, check.Err.find("veltcfg: cannot open '" + file + "': ")) << check.Err;
    // The compared text is the whole message with an empty reason, line end included; a longer
    // message has at least one character of reason.
    EXPECT_GT(check.Err.size(), ("veltcfg: cannot open '" + file + "': \n").size()) << "no reason given";
    const auto automap = Run({"automap", kSmall, "-o", file});
    EXPECT_EQ(1, automap.ExitCode);
    EXPECT_EQ(0u, automap.Err.find("veltcfg: Unable to write '" + file + "': cannot replace the file ("))
        << automap.Err;
    EXPECT_EQ(1u, Entries()) << "the temporary file stayed behind";
    // The hold must go before the content is read, as it would shut out this test's own reading
    // too.
    hold.reset();
    EXPECT_EQ(original, test::ReadWholeFile(file));
}

}  // namespace
}  // namespace velt
