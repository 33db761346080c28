#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/ConfigDiff.h"
#include "plant/BackupLog.h"
#include "plant/Inventory.h"
#include "plant/PlantBackup.h"
#include "plant/PlantCheck.h"

namespace velt {

inline constexpr int kDefaultStaleDays = 7;

// Whole days from the last backup taken (a stamp; empty or no stamp: none) to now; -1 when none.
int BackupAgeDays(const std::string& lastBackup, std::chrono::system_clock::time_point now);
// Whether a backup of that age wants a look: none at all, or one of staleDays or more.
inline bool IsStaleBackup(int ageDays, int staleDays) {
    return ageDays < 0 || ageDays >= staleDays;
}

// A row's state, in the order of its priority: what needs a look first comes first.
enum class RowState {
    Failed,          // unreachable, not an adapter module, not read, approved file not read
    Differs,         // runs another configuration than its approved file
    NoApprovedFile,  // the inventory names none
    Same,            // runs its approved file
    NotChecked,      // not checked yet, or stopped before it was
};

enum class PlantColumn { Name, Address, Tags, File, State, LastChecked, LastBackup, LastChange, Differences };

// One module of the plant as its row shows it.
struct PlantRow {
    InventoryModule Module;
    RowState State = RowState::NotChecked;
    std::string Word = "not checked";      // the state in a word or two: "unreachable", "differs", ...
    std::string Text = "not checked yet";  // the state's message, as plant check's line shows it
    int Differences = -1;                  // when it differs; -1 otherwise
    std::vector<ConfigDifference> DifferenceRows;  // those of a check made since the table was opened
    std::string LastChecked;                       // stamps, empty when none
    std::string LastBackup;
    std::string LastChange;
    RunBy LastChangeBy;         // who ran the backup that found the last change, when the log tells
    BackupLogLine LastRestore;  // the log's line of the module's last restore; Time empty when none
    int BackupAgeDays = -1;     // whole days since the last backup; -1 when there is none
    bool StaleBackup = false;   // no backup, or one older than the table's stale days
};

// The Plant window's rows, without a window: what the inventory, the check log and the backup log tell
// when it opens (without touching the network), then each check's result as it comes in. The summary
// line is plant check's, with the rows not checked yet counted after it.
class PlantTable {
  public:
    // checks and backups: the check log's and the backup log's summaries (empty when there are none);
    // now: the time the backups' age is measured against.
    PlantTable(const Inventory& inventory, const std::map<std::string, ModuleLogSummary>& checks,
               const std::map<std::string, ModuleLogSummary>& backups,
               std::chrono::system_clock::time_point now, int staleDays = kDefaultStaleDays);

    [[nodiscard]] size_t Size() const { return rows_.size(); }
    [[nodiscard]] const PlantRow& Row(size_t i) const { return rows_.at(i); }
    // The row of the module with module's name and address (port included), as it was when a command
    // was started for it; none when the inventory no longer has it (removed, renamed or moved). hint:
    // the row it was on, looked at first.
    [[nodiscard]] std::optional<size_t> Find(const InventoryModule& module, size_t hint = 0) const;

    // A check of row i made at stamp (stopped ones leave the row's earlier state, marked "stopped").
    void SetCheck(size_t i, const ModuleCheck& check, const std::string& stamp);
    // A backup of row i made at stamp: one taken is the row's last backup (no longer stale), one that
    // found another configuration its last change too; a failed one shows why (the summary stays the
    // check's), a stopped one says so. One taken after a failed or stopped one is the row's latest news
    // again: "ok" with what it found, no longer marked failed. by: who ran it.
    void SetBackup(size_t i, const ModuleBackup& backup, const std::string& stamp, const RunBy& by = {});
    // The log's line of a restore of row i, made since the table was opened.
    void SetRestore(size_t i, const BackupLogLine& line);
    // From now on a backup of days or more is stale (1 day at least).
    void SetStaleDays(int days);
    [[nodiscard]] int StaleDays() const { return staleDays_; }

    // "5 modules: 2 same, 1 differs, 2 not checked" as plant check prints it for the rows checked; rows
    // not checked are added at the end (", 3 not checked yet").
    [[nodiscard]] std::string SummaryText() const;

    // Whether row i shows under the filter: text found (ignoring case of A-Z) in its name, address,
    // approved file or state; tag one of its tags. Empty ones match every row.
    [[nodiscard]] bool Matches(size_t i, std::string_view text, std::string_view tag) const;

    // The cell's text; times as "YYYY-MM-DD HH:MM:SS UTC", a stale backup with its age.
    [[nodiscard]] std::string CellText(size_t i, PlantColumn column) const;
    // The row's tooltip: the state's message, then who ran the backup that found the last change and
    // who restored the module last (LastChangeText, LastRestoreText), each on a line of its own.
    [[nodiscard]] std::string ToolTipText(size_t i) const;
    // Order of two rows by a column; ties keep the inventory's order.
    [[nodiscard]] bool Less(size_t a, size_t b, PlantColumn column) const;

    // Every tag of the plant, sorted, each once.
    [[nodiscard]] std::vector<std::string> Tags() const;

  private:
    std::vector<PlantRow> rows_;
    // Each row's last known check, from the log or this session; NotStarted when none.
    std::vector<CheckState> known_;
    // Whether the row shows a failed or stopped backup (rather than a check or a backup taken).
    std::vector<bool> backupFailed_;
    int staleDays_;
};

// What a command started for module says when the inventory no longer has it.
std::string ModuleGoneText(const InventoryModule& module);

}  // namespace velt
