#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace velt {
namespace {

size_t EntriesIn(const std::filesystem::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST(AtomicFile, WritesNewFileAndReplacesExistingOneKeepingItsMode) {
    test::TempDir dir;
    const std::string path = dir.File("plant.VeltAbRioAdpt");
    ASSERT_FALSE(WriteFileAtomically(path, "first\r\n"));
    EXPECT_EQ("first\r\n", test::ReadWholeFile(path));

    ASSERT_EQ(0, chmod(path.c_str(), 0640));
    ASSERT_FALSE(WriteFileAtomically(path, "second"));
    EXPECT_EQ("second", test::ReadWholeFile(path));
    struct stat st {};
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_EQ(1u, EntriesIn(dir.Path())) << "no temporary file may stay behind";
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
    std::filesystem::create_directory(dir.Path() / "sub");
    std::filesystem::create_directory(dir.Path() / "sub" / "keep");
    EXPECT_TRUE(WriteFileAtomically(dir.File("sub"), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "sub" / "keep"));
    EXPECT_EQ(1u, EntriesIn(dir.Path()));
}

}  // namespace
}  // namespace velt
