#include "plant/ModuleHistory.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "files/ConfigReader.h"
#include "plant/ModuleFileName.h"
#include "plant/ModuleReader.h"
#include "plant/PlantBackup.h"
#include "plant/UtcTime.h"
#include "platform/PathNames.h"

namespace velt {

namespace {

constexpr size_t kStampSize = 16;

// A history name as it sorts: the second its version was kept in, and its place among the versions of
// that second.
struct StampOrder {
    std::string_view Second;
    // 0: the stamp alone, the first of its second; 1: STAMP-2, STAMP-3..., as the release before this one
    // named the later versions of a second; 2: STAMP_002, STAMP_003... An upgrade comes once, so a
    // second's names of the release before were all made before its names of this one.
    int Naming = 0;
    unsigned Counter = 1;

    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the comparison's literal 0 for a pointer
    auto operator<=>(const StampOrder&) const = default;
};

std::optional<StampOrder> OrderOfStamp(std::string_view stamp) {
    if (stamp.size() < kStampSize || !IsUtcStamp(stamp.substr(0, kStampSize))) return std::nullopt;
    StampOrder order{stamp.substr(0, kStampSize)};
    const std::string_view rest = stamp.substr(kStampSize);
    if (rest.empty()) return order;
    // At most nine digits: every counter either release wrote, in an unsigned.
    const std::string_view digits = rest.substr(1);
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    order.Counter = 0;
    for (const char c : digits) order.Counter = order.Counter * 10 + static_cast<unsigned>(c - '0');
    if (rest[0] == '_' && digits.size() == 3) {
        order.Naming = 2;
        return order;
    }
    // The counter as printf's "%d" wrote it, from 2 on.
    if (rest[0] == '-' && digits[0] != '0' && order.Counter >= 2) {
        order.Naming = 1;
        return order;
    }
    return std::nullopt;
}

}  // namespace

bool IsHistoryStamp(std::string_view stamp) {
    return OrderOfStamp(stamp).has_value();
}

ErrorText ListModuleHistory(const std::string& dir, const InventoryModule& module,
                            const std::string& lastChange, const PlantOptions& options,
                            std::vector<HistoryEntry>& out) {
    out.clear();
    std::error_code ec;
    const std::string current = PathInFolder(dir, ModuleFileName(module.Name));
    if (std::filesystem::is_regular_file(FsPath(current), ec))
        out.push_back({"", "current backup", lastChange, current, -1, ""});

    const std::string folder = PathInFolder(PathInFolder(dir, kHistoryFolder), module.Name);
    std::vector<std::string> stamps;
    if (std::filesystem::is_directory(FsPath(folder), ec)) {
        std::filesystem::directory_iterator it(FsPath(folder), ec);
        for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            const std::string name = Utf8FromPath(it->path().filename());
            const std::string_view extension = kConfigFileExtension;
            if (!name.ends_with(extension)) continue;
            const std::string stamp = name.substr(0, name.size() - extension.size());
            if (IsHistoryStamp(stamp) && it->is_regular_file(ec)) stamps.push_back(stamp);
        }
        if (ec) return "cannot list the folder '" + folder + "': " + ec.message();
    }
    // Newest first, in the order the versions were made: not the names' order, in which STAMP-10
    // would come before STAMP-2, and STAMP_002 before STAMP-2.
    std::sort(stamps.begin(), stamps.end(),
              [](const std::string& a, const std::string& b) { return OrderOfStamp(a) > OrderOfStamp(b); });
    for (const std::string& stamp : stamps)
        out.push_back(
            {stamp, "version " + stamp, stamp, PathInFolder(folder, ModuleFileName(stamp)), -1, ""});

    // Each against the one before it in time: two readers, each holding one of a neighbouring pair.
    ModuleReader even(options);
    ModuleReader odd(options);
    ModuleReader* readers[2] = {&even, &odd};
    bool olderRead = false;
    for (size_t k = out.size(); k-- > 0;) {
        ModuleReader& reader = *readers[k % 2];
        if (auto error = reader.ReadFile(out[k].Path)) {
            out[k].Problem = *error;
            olderRead = false;
            continue;
        }
        if (olderRead)
            out[k].Differences =
                static_cast<int>(DiffConfigs(readers[(k + 1) % 2]->File(), reader.File()).size());
        olderRead = true;
    }
    return std::nullopt;
}

void NameWhoKept(const ModuleLogSummary& log, std::vector<HistoryEntry>& entries) {
    // A stamp's time (its first kStampSize characters): STAMP_002 and the like were kept in the same
    // second as STAMP.
    for (HistoryEntry& e : entries) {
        const auto it = log.KeptBy.find(e.Time.substr(0, kStampSize));
        e.By = it != log.KeptBy.end() ? RunByText(it->second) : std::string();
    }
}

ErrorText CompareConfigFiles(const std::string& a, const std::string& b, const PlantOptions& options,
                             std::vector<ConfigDifference>& out) {
    ModuleReader readerA(options);
    ModuleReader readerB(options);
    if (auto error = readerA.ReadFile(a)) return a + ": " + *error;
    if (auto error = readerB.ReadFile(b)) return b + ": " + *error;
    out = DiffConfigs(readerA.File(), readerB.File());
    return std::nullopt;
}

}  // namespace velt
