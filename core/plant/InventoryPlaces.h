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

// The inventories opened recently, most recent first, each with its own settings; the list of the
// Plant menu. An inventory falling off the end takes its settings with it.
class InventoryPlaces {
  public:
    static constexpr size_t kMaxEntries = 10;

    [[nodiscard]] const std::vector<InventoryPlace>& Entries() const { return entries_; }
    // The settings of the inventory at path, or the defaults for it when it has none.
    [[nodiscard]] InventoryPlace Find(const std::string& path) const;
    // Puts the place at the top, replacing the one of the same path. True when the list changed.
    bool Remember(const InventoryPlace& place);
    // Replaces the list with stored entries (no path, duplicates, overflow and stale days outside
    // 1..3650 dropped or mended).
    void Assign(const std::vector<InventoryPlace>& stored);

  private:
    std::vector<InventoryPlace> entries_;
};

// The backup folder of the place: its own, else the "backups" folder beside the inventory.
std::string BackupsDirOf(const InventoryPlace& place);

}  // namespace velt
