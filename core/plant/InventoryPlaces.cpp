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
    if (!entries_.empty() && entries_.front() == place) return false;
    std::erase_if(entries_, SamePath(place.Path));
    entries_.insert(entries_.begin(), place);
    if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
    return true;
}

void InventoryPlaces::Assign(const std::vector<InventoryPlace>& stored) {
    entries_.clear();
    for (InventoryPlace place : stored) {
        if (place.Path.empty() || std::any_of(entries_.begin(), entries_.end(), SamePath(place.Path)))
            continue;
        if (entries_.size() == kMaxEntries) break;
        if (place.StaleDays < 1 || place.StaleDays > kMostStaleDays) place.StaleDays = kDefaultStaleDays;
        place.Width = std::max(place.Width, 0);
        place.Height = std::max(place.Height, 0);
        entries_.push_back(std::move(place));
    }
}

std::string BackupsDirOf(const InventoryPlace& place) {
    if (!place.BackupsDir.empty()) return place.BackupsDir;
    return PathInFolder(FolderPartOf(place.Path), "backups");
}

}  // namespace velt
