/*
 * Keeps a list of inventories, most recent first, with no path in it twice. Remember and Assign
 * fill it: both leave out duplicates and end in Prune, which limits the length. Find and
 * RecentPaths return copies, so a changed place counts only once it is passed to Remember.
 */
#include "plant/InventoryPlaces.h"

#include <algorithm>

#include "platform/PathNames.h"

namespace velt {

namespace {

constexpr int kMostStaleDays = 3650;

auto SamePath(const std::string& path) {
    return [&path](const InventoryPlace& p) { return p.Path == path; };
}

}  // namespace

InventoryPlace InventoryPlaces::Find(const std::string& path) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), SamePath(path));
    if (it != entries_.end()) return *it;
    InventoryPlace place;
    place.Path = path;
    return place;
}

bool InventoryPlaces::Remember(const InventoryPlace& place) {
    if (place.Path.empty()) return false;
    // Only the front is compared: an equal place further down still has to move up, which changes
    // the list.
    if (!entries_.empty() && entries_.front() == place) return false;
    std::erase_if(entries_, SamePath(place.Path));
    entries_.insert(entries_.begin(), place);
    Prune();
    return true;
}

std::vector<std::string> InventoryPlaces::RecentPaths() const {
    std::vector<std::string> paths;
    for (size_t i = 0; i < entries_.size() && i < kMaxEntries; ++i) paths.push_back(entries_[i].Path);
    return paths;
}

void InventoryPlaces::Prune() {
    std::vector<InventoryPlace> kept;
    // The kMaxKept places include the recent ones. Of 12 entries, index 10 without a backup folder
    // goes, while index 11 with one stays.
    for (size_t i = 0; i < entries_.size() && kept.size() < kMaxKept; ++i)
        if (i < kMaxEntries || !entries_[i].BackupsDir.empty()) kept.push_back(std::move(entries_[i]));
    entries_ = std::move(kept);
}

void InventoryPlaces::Assign(const std::vector<InventoryPlace>& stored) {
    entries_.clear();
    for (InventoryPlace place : stored) {
        // Of two entries with one path the first wins, the more recent in a list stored from
        // Entries().
        if (place.Path.empty() || std::any_of(entries_.begin(), entries_.end(), SamePath(place.Path)))
            continue;
        if (place.StaleDays < 1 || place.StaleDays > kMostStaleDays) place.StaleDays = kDefaultStaleDays;
        place.Width = std::max(place.Width, 0);
        place.Height = std::max(place.Height, 0);
        entries_.push_back(std::move(place));
    }
    Prune();
}

std::string BackupsDirOf(const InventoryPlace& place) {
    if (!place.BackupsDir.empty()) return place.BackupsDir;
    return PathInFolder(FolderPartOf(place.Path), "backups");
}

}  // namespace velt
