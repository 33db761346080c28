/*
 * Pins how the list of recently opened inventories orders, limits and mends its entries. Remember
 * puts an inventory at the top, Find reads its settings back by path, and Entries handed to Assign
 * stands in for a restart. Entries with a backup folder of their own outlive the short recent
 * list, up to a limit of their own; BackupsDirOf works out the folder for the others.
 */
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
    // The length is given because the bytes begin with a NUL, where a plain C string would end:
    // Columns has to hold binary data whole.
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

    places.Remember(Place("c.csv", 20));
    // Twelve more without a folder of their own leave p11 down to p2, ten entries: p0, p1, b.csv
    // and c.csv drop out.
    for (int i = 0; i < 12; ++i) places.Remember(Place("p" + std::to_string(i) + ".csv"));
    ASSERT_EQ(InventoryPlaces::kMaxEntries, places.RecentPaths().size());
    EXPECT_EQ("p11.csv", places.RecentPaths().front());
    EXPECT_EQ("p2.csv", places.RecentPaths().back());
    EXPECT_EQ(kDefaultStaleDays, places.Find("c.csv").StaleDays) << "fallen off the end, settings gone";
    // a has a backup folder of its own: off the menu's list, it keeps it, and its other settings.
    EXPECT_EQ(a, places.Find("a.csv"));
    // The ten recent ones and a.csv, which RecentPaths leaves out.
    EXPECT_EQ(InventoryPlaces::kMaxEntries + 1, places.Entries().size());
    InventoryPlaces stored;
    stored.Assign(places.Entries());
    EXPECT_EQ(a, stored.Find("a.csv")) << "kept across a restart";
    EXPECT_EQ(places.RecentPaths(), stored.RecentPaths());
    places.Remember(a);
    EXPECT_EQ("a.csv", places.RecentPaths().front()) << "opened again, it is at the top with its folder";

    // Kept as long as the program keeps inventories with folders of their own: the most recent ones.
    InventoryPlaces many;
    // Five too many: f0 to f4 are the oldest and go, so f5 is the last one kept and f4 reads back
    // with the default, an empty BackupsDir.
    for (size_t i = 0; i < InventoryPlaces::kMaxKept + 5; ++i) {
        InventoryPlace p = Place("f" + std::to_string(i) + ".csv");
        p.BackupsDir = "/srv/" + std::to_string(i);
        many.Remember(p);
    }
    EXPECT_EQ(InventoryPlaces::kMaxKept, many.Entries().size());
    EXPECT_EQ("/srv/5", many.Find("f5.csv").BackupsDir);
    EXPECT_EQ("", many.Find("f4.csv").BackupsDir);
}

TEST(InventoryPlaces, StoredEntriesAreMendedOrDropped) {
    InventoryPlace bad = Place("x.csv", 0);
    bad.Width = -5;
    InventoryPlaces places;
    // The empty path is dropped, and the first of the two x.csv entries wins: its 0 days become
    // the default, not the second one's 9. Width -5 becomes 0, 99999 days are out of range, 30
    // stay.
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
    // An inventory path without a folder gives the bare name, with no separator in front.
    EXPECT_EQ("backups", BackupsDirOf(Place("plant.csv")));
    InventoryPlace chosen = Place(plant);
    chosen.BackupsDir = "elsewhere";
    EXPECT_EQ("elsewhere", BackupsDirOf(chosen));
}

}  // namespace
}  // namespace velt
