/*
 * Keeps the recent-file list ordered and free of duplicates.
 */
#include "settings/RecentFileList.h"

#include <algorithm>

namespace velt {

bool RecentFileList::Add(const std::string& path) {
    if (path.empty()) return false;
    // A path already on top changes nothing, so the caller is told so.
    if (!entries_.empty() && entries_.front() == path) return false;
    // Erasing before inserting means that moving a listed path up never pushes another one out.
    if (auto it = std::find(entries_.begin(), entries_.end(), path); it != entries_.end()) entries_.erase(it);
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
    return true;
}

void RecentFileList::Assign(const std::vector<std::string>& stored) {
    entries_.clear();
    for (const std::string& path : stored) {
        if (path.empty() || std::find(entries_.begin(), entries_.end(), path) != entries_.end()) continue;
        if (entries_.size() == kMaxEntries) break;
        entries_.push_back(path);
    }
}

}  // namespace velt
