#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

namespace fs = std::filesystem;

size_t EntriesIn(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

TEST(AtomicFile, WritesNewFileAndReplacesExistingOne) {
    test::TempDir dir;
    const std::string path = dir.File("plant.VeltAbRioAdpt");
    ASSERT_FALSE(WriteFileAtomically(path, "first\r\n"));
    EXPECT_EQ("first\r\n", test::ReadWholeFile(path));
    ASSERT_FALSE(WriteFileAtomically(path, "second"));
    EXPECT_EQ("second", test::ReadWholeFile(path));
    EXPECT_EQ(1u, EntriesIn(dir.Path())) << "no temporary file may stay behind";
}

// A new file takes only a free name: a name that another writer took first keeps that writer's file,
// and the caller is told to pick another.
TEST(AtomicFile, ANewFileNeverTakesANameThatExists) {
    test::TempDir dir;
    const std::string path = dir.File("20240302T020000Z.VeltAbRioAdpt");
    bool taken = true;
    ASSERT_FALSE(WriteNewFileAtomically(path, "first", taken));
    EXPECT_FALSE(taken);
    EXPECT_EQ("first", test::ReadWholeFile(path));
    const ErrorText error = WriteNewFileAtomically(path, "second", taken);
    ASSERT_TRUE(error);
    EXPECT_TRUE(taken) << *error;
    EXPECT_EQ("first", test::ReadWholeFile(path));
    EXPECT_EQ(1u, EntriesIn(dir.Path())) << "no temporary file may stay behind";
}

TEST(AtomicFile, AReplacedFileKeepsItsPermissionBits) {
    if (auto reason = test::UnlessPermissionBits()) GTEST_SKIP() << *reason;
    test::TempDir dir;
    const std::string path = dir.File("plant.VeltAbRioAdpt");
    ASSERT_FALSE(WriteFileAtomically(path, "first\r\n"));
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;  // 0640
    fs::permissions(path, mode);
    ASSERT_FALSE(WriteFileAtomically(path, "second"));
    EXPECT_EQ("second", test::ReadWholeFile(path));
    EXPECT_EQ(mode, fs::status(path).permissions());
}

TEST(AtomicFile, FailureLeavesNothingBehindAndNamesThePath) {
    test::TempDir dir;
    const std::string path = dir.File("missing-folder/out.csv");
    auto err = WriteFileAtomically(path, "x");
    ASSERT_TRUE(err);
    EXPECT_NE(std::string::npos, err->find(path));
    EXPECT_EQ(0u, EntriesIn(dir.Path()));
}

TEST(AtomicFile, ATargetThatIsAFolderIsNotReplaced) {
    test::TempDir dir;
    fs::create_directory(dir.Path() / "sub");
    fs::create_directory(dir.Path() / "sub" / "keep");
    EXPECT_TRUE(WriteFileAtomically(dir.File("sub"), "x"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "sub" / "keep"));
    EXPECT_EQ(1u, EntriesIn(dir.Path()));
}

// A folder and a file name with blanks and characters beyond ASCII, given as UTF-8: the file is
// written under exactly that name, with exactly the bytes given.
TEST(AtomicFile, NamesBeyondAsciiWithBlanks) {
    test::TempDir dir;
    const std::string folder = dir.File("J\xC3\xBCrgen/Anlage 3");
    fs::create_directories(PathFromUtf8(folder));
    const std::string path = folder + "/Linie 3 \xE2\x80\x93 Pr\xC3\xA4sse.VeltAbRioAdpt";
    const std::string latin1 = "Name \"K\xFChlung\"\r\n";  // file contents stay 8-bit
    ASSERT_FALSE(WriteFileAtomically(path, latin1));
    EXPECT_EQ(latin1, test::ReadWholeFile(path));
    ASSERT_TRUE(fs::exists(dir.Path() / u8"J\u00fcrgen" / u8"Anlage 3" /
                           u8"Linie 3 \u2013 Pr\u00e4sse.VeltAbRioAdpt"));
    EXPECT_EQ(1u, EntriesIn(PathFromUtf8(folder)));
}

TEST(AtomicFile, AReadOnlyTargetIsKeptAndTheSystemsReasonShown) {
    if (auto reason = test::UnlessReadOnlyFilesAreKept()) GTEST_SKIP() << *reason;
    test::TempDir dir;
    const std::string path = dir.File("plant.VeltAbRioAdpt");
    test::WriteWholeFile(path, "old\r\n");
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto err = WriteFileAtomically(path, "new\r\n");
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(err);
    EXPECT_EQ(0u, err->find("Unable to write '" + path + "': cannot replace the file (")) << *err;
    EXPECT_EQ("old\r\n", test::ReadWholeFile(path));
    EXPECT_EQ(1u, EntriesIn(dir.Path())) << "the temporary file stayed behind";
}

TEST(AtomicFile, ATargetHeldOpenByAnotherIsKept) {
    if (auto reason = test::UnlessExclusiveOpen()) GTEST_SKIP() << *reason;
    test::TempDir dir;
    const std::string path = dir.File("aliases.csv");
    test::WriteWholeFile(path, "old\r\n");
    {
        const auto hold = test::HoldExclusively(path);
        ASSERT_TRUE(hold);
        const auto err = WriteFileAtomically(path, "new\r\n");
        ASSERT_TRUE(err);
        EXPECT_EQ(0u, err->find("Unable to write '" + path + "': cannot replace the file (")) << *err;
    }
    EXPECT_EQ("old\r\n", test::ReadWholeFile(path));
    EXPECT_EQ(1u, EntriesIn(dir.Path())) << "the temporary file stayed behind";
}

// A virus scanner that holds the target for a moment delays the save; the save goes through once the
// scanner lets go, and the failure rules stay as they are for a holder that does not.
TEST(AtomicFile, ATargetHeldForAMomentIsReplacedOnceLetGo) {
    if (auto reason = test::UnlessExclusiveOpen()) GTEST_SKIP() << *reason;
    test::TempDir dir;
    const std::string path = dir.File("aliases.csv");
    test::WriteWholeFile(path, "old\r\n");
    auto hold = test::HoldExclusively(path);
    ASSERT_TRUE(hold);
    std::thread scanner([&hold] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the scanner's look at the file
        hold.reset();
    });
    const ErrorText error = WriteFileAtomically(path, "new\r\n");
    scanner.join();
    EXPECT_FALSE(error) << *error;
    EXPECT_EQ("new\r\n", test::ReadWholeFile(path));
    EXPECT_EQ(1u, EntriesIn(dir.Path())) << "the temporary file stayed behind";
}

// A device name is no file name: nothing is written to the device and nothing is created.
TEST(AtomicFile, DeviceNamesAreNeverWritten) {
    if (auto reason = test::UnlessDeviceNames()) GTEST_SKIP() << *reason;
    test::TempDir dir;
    for (const std::string& path : test::NonRegularNames(dir.Path())) {
        SCOPED_TRACE(path);
        const auto err = WriteFileAtomically(path, "x");
        ASSERT_TRUE(err);
        EXPECT_EQ("Unable to write '" + path + "': cannot replace the file (Is a reserved device name)",
                  *err);
    }
    EXPECT_EQ(0u, EntriesIn(dir.Path()));
}

}  // namespace
}  // namespace velt
