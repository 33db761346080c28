#pragma once

#include <string>
#include <vector>

#include "plant/PlantTable.h"

namespace velt {

// What the Plant window remembers of one inventory between runs.
struct InventoryPlace {
    std::string Path;        // the inventory file, as it was opened
    std::string BackupsDir;  // the plant's backup folder; empty: "backups" beside the inventory
    int StaleDays = kDefaultStaleDays;
    int Width = 0;  // the window's size; 0 when never closed
    int Height = 0;
    std::string Columns;  // the table's columns (order, widths, sort) as the window saved them

    bool operator==(const InventoryPlace&) const = default;
};

// The inventories opened recently, most recent first, each with its own settings. The ten most
// recent are the list of the Plant menu; an inventory falling off it takes its settings with it, unless
// it has a backup folder of its own: that stays with it (its backups and their history are there) for
// as long as the program keeps it, the kMaxKept most recent such inventories.
class InventoryPlaces {
  public:
    static constexpr size_t kMaxEntries = 10;
    static constexpr size_t kMaxKept = 200;

    // Every inventory kept, most recent first (what is stored).
    [[nodiscard]] const std::vector<InventoryPlace>& Entries() const { return entries_; }
    // The paths of the Plant menu's list: the kMaxEntries most recent.
    [[nodiscard]] std::vector<std::string> RecentPaths() const;
    // The settings of the inventory at path, or the defaults for it when it has none.
    [[nodiscard]] InventoryPlace Find(const std::string& path) const;
    // Puts the place at the top, replacing the one of the same path. True when the list changed.
    bool Remember(const InventoryPlace& place);
    // Replaces the list with stored entries (no path, duplicates, overflow and stale days outside
    // 1..3650 dropped or mended).
    void Assign(const std::vector<InventoryPlace>& stored);

  private:
    // Drops what is no longer kept: past the recent ones, the places without a folder of their own.
    void Prune();

    std::vector<InventoryPlace> entries_;
};

// The backup folder of the place: its own, else the "backups" folder beside the inventory.
std::string BackupsDirOf(const InventoryPlace& place);

}  // namespace velt
