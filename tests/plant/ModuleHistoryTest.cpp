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

}  // namespace
}  // namespace velt
