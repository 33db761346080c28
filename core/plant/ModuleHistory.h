#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compare/ConfigDiff.h"
#include "plant/BackupLog.h"
#include "plant/Inventory.h"
#include "plant/PlantOptions.h"
#include "platform/ErrorText.h"

namespace velt {

// A history file's stamp, with _NNN for the later versions of one second (-N, from 2, in the release
// before): only a name the history gives, so a stamp can never lead out of the module's history folder.
bool IsHistoryStamp(std::string_view stamp);

// One version of a module's configuration in the backup folder.
struct HistoryEntry {
    std::string Stamp;  // the history file's stamp; empty for the current backup
    std::string Label;  // "current backup", "version 20240301T020000Z"
    std::string Time;   // the stamp of when it was kept (the current backup: its last change, when known)
    std::string Path;
    int Differences = -1;  // against the version before it (older); -1 for the oldest, or when unread
    std::string Problem;   // why it did not read; empty when it did
    std::string By{};      // who ran the backup or the restore that kept it ("anna on ENG-PC-3"); empty
                           // when the log does not tell
};

// The module's versions in the backup folder dir, newest first: the current backup (DIR/NAME...),
// then every file of DIR/history/NAME in the order they were made, each with the number of differences
// against the one before it.
// lastChange: the backup log's last change of the module, the current backup's time. Files of other
// names in the history folder are passed over. A folder that cannot be listed is an error; a module
// without backups has no entries.
ErrorText ListModuleHistory(const std::string& dir, const InventoryModule& module,
                            const std::string& lastChange, const PlantOptions& options,
                            std::vector<HistoryEntry>& out);

// Names who kept each version, by the backup log's lines of the module (log; nothing when the log has
// none): the backup that found a change or the restore of the version's time. Of several runs in one
// second, the last one's line tells.
void NameWhoKept(const ModuleLogSummary& log, std::vector<HistoryEntry>& entries);

// The differences between two configuration files, A and B; the first one that does not read is an
// error ("PATH: MESSAGE").
ErrorText CompareConfigFiles(const std::string& a, const std::string& b, const PlantOptions& options,
                             std::vector<ConfigDifference>& out);

}  // namespace velt
