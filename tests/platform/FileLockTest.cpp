#include <gtest/gtest.h>

#include <string>

#include "platform/AppendFile.h"
#include "platform/FileLock.h"
#include "platform/RegularFile.h"
#include "support/TempDir.h"

namespace velt {
namespace {

// The lock excludes a second holder even in the same process, and is free again once released.
TEST(FileLock, SecondHolderIsRefusedUntilTheFirstLets) {
    test::TempDir dir;
    const std::string path = dir.File("backup.lock");
    FileLock first;
    FileLock second;
    bool busy = true;
    ASSERT_FALSE(first.TryLock(path, busy));
    EXPECT_FALSE(busy);
    const ErrorText refused = second.TryLock(path, busy);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(second.Locked());
    first.Unlock();
    EXPECT_FALSE(second.TryLock(path, busy));
    EXPECT_TRUE(second.Locked());
}

// A virus scanner, an indexer or a sync client that opens the lock file is no holder: a run still takes
// the lock, and the reader can open the file while a run holds it.
TEST(FileLock, AReaderOfTheFileIsNoHolder) {
    test::TempDir dir;
    const std::string path = dir.File("backup.lock");
    test::WriteWholeFile(path, "");
    RegularFileReader scanner;
    ASSERT_TRUE(scanner.Open(path));
    FileLock lock;
    bool busy = true;
    const ErrorText error = lock.TryLock(path, busy);
    EXPECT_FALSE(error) << *error;
    EXPECT_FALSE(busy);
    RegularFileReader indexer;
    EXPECT_TRUE(indexer.Open(path)) << indexer.FailureText();
}

TEST(FileLock, MissingFolderIsAnErrorNotABusyLock) {
    test::TempDir dir;
    FileLock lock;
    bool busy = true;
    const ErrorText error = lock.TryLock(dir.File("gone/backup.lock"), busy);
    ASSERT_TRUE(error);
    EXPECT_FALSE(busy);
    EXPECT_NE(std::string::npos, error->find("gone/backup.lock")) << *error;
}

TEST(AppendFile, CreatesThenAppends) {
    test::TempDir dir;
    const std::string path = dir.File("log.csv");
    ASSERT_FALSE(AppendToFile(path, "a\r\n"));
    ASSERT_FALSE(AppendToFile(path, "b\r\n"));
    EXPECT_EQ("a\r\nb\r\n", test::ReadWholeFile(path));
    EXPECT_TRUE(AppendToFile(dir.File("gone/log.csv"), "x"));
}

}  // namespace
}  // namespace velt
