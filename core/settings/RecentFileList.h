#pragma once

#include <string>
#include <vector>

namespace velt {

// The recent-file list of the File menu: at most kMaxEntries paths, most recent first, each once.
class RecentFileList {
  public:
    static constexpr size_t kMaxEntries = 10;

    [[nodiscard]] const std::vector<std::string>& Entries() const { return entries_; }
    // Puts path at the top; an entry already in the list moves there, the oldest falls off the end.
    // True when the list changed.
    bool Add(const std::string& path);
    // Replaces the list with stored entries (empty ones skipped, duplicates and overflow dropped).
    void Assign(const std::vector<std::string>& stored);

  private:
    std::vector<std::string> entries_;
};

}  // namespace velt
