#include "plant/ModuleHistory.h"

#include <algorithm>
#include <filesystem>

#include "files/ConfigReader.h"
#include "plant/ModuleFileName.h"
#include "plant/ModuleReader.h"
#include "plant/PlantBackup.h"
#include "plant/UtcTime.h"
#include "platform/PathNames.h"

namespace velt {

bool IsHistoryStamp(std::string_view stamp) {
    constexpr size_t kStampSize = 16;
    if (stamp.size() == kStampSize) return IsUtcStamp(stamp);
    return stamp.size() == kStampSize + 4 && IsUtcStamp(stamp.substr(0, kStampSize)) &&
           stamp[kStampSize] == '_' && std::all_of(stamp.begin() + kStampSize + 1, stamp.end(), [](char c) {
               return c >= '0' && c <= '9';
           });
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
    // Stamps sort as the times they stand for, STAMP before STAMP_002.
    std::sort(stamps.rbegin(), stamps.rend());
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
