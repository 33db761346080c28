/*
 * Tests that opening and creating accept regular files only, each test on paths inside a temporary
 * folder of its own. A failed Open is judged by two answers: NameWasFree tells a missing name from
 * one that is taken, and FailureText gives the reason. Where CreateEmptyRegularFile is tried on
 * the same path, it must succeed for a free name alone and leave whatever is already there
 * untouched.
 */
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <iterator>
#include <string>

#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Counts direct entries only: a subfolder counts as one and is not entered. The
// default-constructed iterator is the end.
size_t EntriesIn(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

std::string ReadAll(RegularFileReader& reader) {
    std::istream in(&reader);
    std::string all;
    char chunk[100];
    // The last read comes up short and sets failbit although its bytes are in chunk, so gcount
    // decides as well. For 250 bytes the loop appends 100, 100 and 50, then ends on a read of
    // none.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        all.append(chunk, static_cast<size_t>(in.gcount()));
    return all;
}

TEST(RegularFile, ReadsTheBytesOfAFileNamedBeyondAsciiWithBlanks) {
    test::TempDir dir;
    const std::string path = dir.File("Anlage 3 \xE2\x80\x93 K\xC3\xBChlung.VeltAbRioAdpt");
    // The s suffix takes the literal's full length, so the zero byte and the text after it stay in
    // the string. A text-mode read on Windows would change the line end and stop at 0x1A.
    const std::string bytes = "Name \"K\xFChlung\"\r\n\x1A\0end"s;
    test::WriteWholeFile(path, bytes);
    RegularFileReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.FailureText();
    EXPECT_EQ(bytes, ReadAll(reader));
    EXPECT_FALSE(reader.Failed());
}

TEST(RegularFile, AMissingNameIsFreeAndIsCreatedEmptyOnlyOnce) {
    test::TempDir dir;
    const std::string path = dir.File("new line.VeltAbRioAdpt");
    RegularFileReader reader;
    EXPECT_FALSE(reader.Open(path));
    EXPECT_TRUE(reader.NameWasFree());
    EXPECT_FALSE(reader.FailureText().empty());
    ASSERT_TRUE(CreateEmptyRegularFile(path));
    EXPECT_EQ(0u, fs::file_size(PathFromUtf8(path)));
    // Content put in between shows that the refused second create does not truncate the file
    // either.
    test::WriteWholeFile(path, "keep");
    EXPECT_FALSE(CreateEmptyRegularFile(path)) << "an existing file is never created again";
    EXPECT_EQ("keep", test::ReadWholeFile(path));
}

TEST(RegularFile, AFolderIsNoFile) {
    test::TempDir dir;
    RegularFileReader reader;
    EXPECT_FALSE(reader.Open(dir.Path().string()));
    EXPECT_FALSE(reader.NameWasFree());
    EXPECT_EQ("Is a directory", reader.FailureText());
    EXPECT_FALSE(CreateEmptyRegularFile(dir.Path().string()));
    EXPECT_TRUE(fs::is_directory(dir.Path()));
}

// A FIFO on POSIX, the reserved device names on Windows: never opened (no read waits for a writer, no
// port is opened), never created as a file.
TEST(RegularFile, NamesThatAreNoRegularFileAreRefused) {
    test::TempDir dir;
    const auto names = test::NonRegularNames(dir.Path());
    ASSERT_FALSE(names.empty());
    const size_t entries = EntriesIn(dir.Path());
    for (const std::string& path : names) {
        SCOPED_TRACE(path);
        RegularFileReader reader;
        EXPECT_FALSE(reader.Open(path));
        EXPECT_FALSE(reader.NameWasFree());
        EXPECT_FALSE(reader.FailureText().empty());
        EXPECT_FALSE(CreateEmptyRegularFile(path));
    }
    // An unchanged count shows that no refused create left a file behind.
    EXPECT_EQ(entries, EntriesIn(dir.Path()));
}

TEST(RegularFile, AFileHeldOpenByAnotherIsRefusedWithTheSystemsReason) {
    if (auto reason = test::UnlessExclusiveOpen()) GTEST_SKIP() << *reason;
    test::TempDir dir;
    const std::string path = dir.File("plant.VeltAbRioAdpt");
    test::WriteWholeFile(path, "x");
    // Kept in a variable so that it lives past the Open below.
    const auto hold = test::HoldExclusively(path);
    ASSERT_TRUE(hold);
    RegularFileReader reader;
    EXPECT_FALSE(reader.Open(path));
    EXPECT_FALSE(reader.NameWasFree());
    EXPECT_FALSE(reader.FailureText().empty());
}

}  // namespace
}  // namespace velt
