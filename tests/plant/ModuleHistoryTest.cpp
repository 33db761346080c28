#include "plant/ModuleHistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/ConfigWriter.h"
#include "model/RackEditing.h"
#include "plant/ModuleFileName.h"
#include "plant/PlantBackup.h"
#include "platform/PathNames.h"
#include "support/TempDir.h"

namespace velt {
namespace {

// A configuration with racks 0..n-1, each with its baud.
std::string ConfigText(int racks, int baud = 0) {
    RioModel model;
    model.ResetConfig();
    model.Cfg.Baud = static_cast<uint8_t>(baud);
    for (int r = 0; r < racks; ++r) AddRack(model, r, 0, 3, false);
    return WriteConfig(model);
}

void Put(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(FsPath(FolderPartOf(path)));
    std::ofstream(FsPath(path), std::ios::binary) << text;
}

TEST(ModuleHistory, VersionsNewestFirstEachAgainstTheOneBefore) {
    test::TempDir dir;
    InventoryModule module;
    module.Name = "LINE4-RIO";
    const std::string history =
        PathInFolder(PathInFolder(Utf8FromPath(dir.Path()), kHistoryFolder), module.Name);
    Put(PathInFolder(Utf8FromPath(dir.Path()), ModuleFileName(module.Name)), ConfigText(3, 2));
    Put(PathInFolder(history, "20240301T020000Z.VeltAbRioAdpt"), ConfigText(1));
    Put(PathInFolder(history, "20240302T020000Z.VeltAbRioAdpt"), ConfigText(2));
    Put(PathInFolder(history, "20240302T020000Z_002.VeltAbRioAdpt"), ConfigText(3));
    Put(PathInFolder(history, "20240303T020000Z.VeltAbRioAdpt"), "not a configuration\r\n");
    Put(PathInFolder(history, "notes.txt"), "kept by hand");
    Put(PathInFolder(history, "..VeltAbRioAdpt"), ConfigText(1));

    std::vector<HistoryEntry> entries;
    ASSERT_FALSE(
        ListModuleHistory(Utf8FromPath(dir.Path()), module, "20240304T020000Z", PlantOptions{}, entries));
    std::vector<std::string> labels;
    std::vector<int> differences;
    for (const auto& e : entries) {
        labels.push_back(e.Label);
        differences.push_back(e.Differences);
    }
    EXPECT_EQ((std::vector<std::string>{"current backup", "version 20240303T020000Z",
                                        "version 20240302T020000Z_002", "version 20240302T020000Z",
                                        "version 20240301T020000Z"}),
              labels);
    // The current backup follows an unreadable version: nothing to count against; the rest one rack
    // apart each (the rack and its I/O groups), the oldest against nothing.
    EXPECT_EQ((std::vector<int>{-1, -1, 2, 2, -1}), differences);
    EXPECT_EQ("20240304T020000Z", entries[0].Time);
    EXPECT_EQ("20240302T020000Z_002", entries[2].Stamp);
    EXPECT_FALSE(entries[1].Problem.empty());
    EXPECT_TRUE(entries[0].Problem.empty());

    std::vector<ConfigDifference> diff;
    ASSERT_FALSE(CompareConfigFiles(entries[4].Path, entries[0].Path, PlantOptions{}, diff));
    ASSERT_EQ(5u, diff.size());
    EXPECT_EQ("Baud: 57k / 230k", diff[0].Text());
    EXPECT_EQ("Rack 02 I/O Grp 0->7: - / monitored", diff[4].Text());
    const auto error = CompareConfigFiles(entries[4].Path, entries[1].Path, PlantOptions{}, diff);
    ASSERT_TRUE(error);
    EXPECT_EQ(0u, error->find(entries[1].Path + ": "));

    InventoryModule never;
    never.Name = "NEW";
    ASSERT_FALSE(ListModuleHistory(Utf8FromPath(dir.Path()), never, "", PlantOptions{}, entries));
    EXPECT_TRUE(entries.empty());
}

// A history names a version by its second, and the later versions of one second by a counter: STAMP_002
// now, STAMP-2 in the release before. Both are versions; nothing else is.
TEST(ModuleHistory, StampsOfBothNamings) {
    for (const char* stamp : {"20240302T020000Z", "20240302T020000Z_002", "20240302T020000Z_999",
                              "20240302T020000Z-2", "20240302T020000Z-10", "20240302T020000Z-123456789"})
        EXPECT_TRUE(IsHistoryStamp(stamp)) << stamp;
    for (const char* stamp :
         {"20240302T020000Z-1", "20240302T020000Z-0", "20240302T020000Z-02", "20240302T020000Z-",
          "20240302T020000Z-2a", "20240302T020000Z--2", "20240302T020000Z-+2", "20240302T020000Z- 2",
          "20240302T020000Z-1234567890", "20240302T020000Z_2", "20240302T020000Z_0002", "20240302T020000Z_-2",
          "20240302T020000Z-2/../x", "../20240302T020000Z-2", "2024030T020000Z-2", ""})
        EXPECT_FALSE(IsHistoryStamp(stamp)) << stamp;
}

// A history kept by both releases: each version listed in the order it was made (within a second the
// stamp alone, then STAMP-2, STAMP-3... of the release before, then STAMP_002...), each compared with
// the one made before it.
TEST(ModuleHistory, VersionsOfTheReleaseBeforeAreListedInTheOrderMade) {
    test::TempDir dir;
    InventoryModule module;
    module.Name = "M";
    const std::string history =
        PathInFolder(PathInFolder(Utf8FromPath(dir.Path()), kHistoryFolder), module.Name);
    // Oldest first, each one rack more than the one before.
    const std::vector<std::string> made = {"20240301T020000Z-2",  "20240302T020000Z",
                                           "20240302T020000Z-2",  "20240302T020000Z-3",
                                           "20240302T020000Z-10", "20240302T020000Z_002"};
    for (size_t i = 0; i < made.size(); ++i)
        Put(PathInFolder(history, made[i] + ".VeltAbRioAdpt"), ConfigText(static_cast<int>(i) + 1));
    Put(PathInFolder(Utf8FromPath(dir.Path()), ModuleFileName(module.Name)),
        ConfigText(static_cast<int>(made.size()) + 1));
    for (const char* other : {"20240302T020000Z-1", "20240302T020000Z-02", "20240302T020000Z-2a"})
        Put(PathInFolder(history, std::string(other) + ".VeltAbRioAdpt"), ConfigText(1));

    std::vector<HistoryEntry> entries;
    ASSERT_FALSE(ListModuleHistory(Utf8FromPath(dir.Path()), module, "", PlantOptions{}, entries));
    std::vector<std::string> stamps;
    std::vector<int> differences;
    for (const auto& e : entries) {
        stamps.push_back(e.Stamp);
        differences.push_back(e.Differences);
    }
    std::vector<std::string> newestFirst(made.rbegin(), made.rend());
    newestFirst.insert(newestFirst.begin(), "");
    ASSERT_EQ(newestFirst, stamps);
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 2, -1}), differences);
    EXPECT_EQ("version 20240302T020000Z-10", entries[2].Label);

    std::vector<ConfigDifference> diff;
    ASSERT_FALSE(CompareConfigFiles(entries[6].Path, entries[3].Path, PlantOptions{}, diff));
    EXPECT_EQ(6u, diff.size());
}

}  // namespace
}  // namespace velt
