#include "plant/InventoryPlaces.h"

#include <gtest/gtest.h>

#include "platform/PathNames.h"

namespace velt {
namespace {

InventoryPlace Place(const std::string& path, int staleDays = kDefaultStaleDays) {
    InventoryPlace p;
    p.Path = path;
    p.StaleDays = staleDays;
    return p;
}

std::vector<std::string> Paths(const InventoryPlaces& places) {
    std::vector<std::string> out;
    for (const auto& p : places.Entries()) out.push_back(p.Path);
    return out;
}

TEST(InventoryPlaces, EachInventoryKeepsItsOwnSettingsMostRecentFirst) {
    InventoryPlaces places;
    InventoryPlace a = Place("a.csv", 3);
    a.BackupsDir = "/srv/a-backups";
    a.Width = 900;
    a.Height = 500;
    a.Columns = std::string("\x00\xff\x01", 3);
    EXPECT_TRUE(places.Remember(a));
    EXPECT_TRUE(places.Remember(Place("b.csv")));
    EXPECT_FALSE(places.Remember(Place("b.csv"))) << "the same place at the top is no change";
    EXPECT_EQ((std::vector<std::string>{"b.csv", "a.csv"}), Paths(places));
    EXPECT_EQ(a, places.Find("a.csv"));
    EXPECT_EQ(Place("new.csv"), places.Find("new.csv")) << "an inventory never opened has the defaults";

    a.StaleDays = 10;
    EXPECT_TRUE(places.Remember(a));
    EXPECT_EQ((std::vector<std::string>{"a.csv", "b.csv"}), Paths(places));
    EXPECT_EQ(10, places.Find("a.csv").StaleDays);

    for (int i = 0; i < 12; ++i) places.Remember(Place("p" + std::to_string(i) + ".csv"));
    ASSERT_EQ(InventoryPlaces::kMaxEntries, places.Entries().size());
    EXPECT_EQ("p11.csv", places.Entries().front().Path);
    EXPECT_EQ(kDefaultStaleDays, places.Find("a.csv").StaleDays) << "fallen off the end, settings gone";
}

TEST(InventoryPlaces, StoredEntriesAreMendedOrDropped) {
    InventoryPlace bad = Place("x.csv", 0);
    bad.Width = -5;
    InventoryPlaces places;
    places.Assign({Place(""), bad, Place("x.csv", 9), Place("y.csv", 99999), Place("z.csv", 30)});
    EXPECT_EQ((std::vector<std::string>{"x.csv", "y.csv", "z.csv"}), Paths(places));
    EXPECT_EQ(kDefaultStaleDays, places.Entries()[0].StaleDays);
    EXPECT_EQ(0, places.Entries()[0].Width);
    EXPECT_EQ(kDefaultStaleDays, places.Entries()[1].StaleDays);
    EXPECT_EQ(30, places.Entries()[2].StaleDays);
}

TEST(InventoryPlaces, TheBackupFolderIsBesideTheInventoryUnlessChosen) {
    const std::string plant = PathInFolder(PathInFolder("srv", "plant"), "plant.csv");
    EXPECT_EQ(PathInFolder(PathInFolder("srv", "plant"), "backups"), BackupsDirOf(Place(plant)));
    EXPECT_EQ("backups", BackupsDirOf(Place("plant.csv")));
    InventoryPlace chosen = Place(plant);
    chosen.BackupsDir = "elsewhere";
    EXPECT_EQ("elsewhere", BackupsDirOf(chosen));
}

}  // namespace
}  // namespace velt
