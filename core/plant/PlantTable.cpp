/*
 * Builds the rows of a plant table from the inventory and two log summaries, then updates single
 * rows as checks, backups and restores are reported. Three vectors run in parallel, one entry per
 * module in inventory order: the row as shown, the last known check state, and a flag telling that
 * the row currently shows a failed or stopped backup. Setters change them by row index, while the
 * text, filter and sort methods only read them. The summary line is counted from the known check
 * states and not from the rows, so a failed backup can recolour a row without altering the check
 * totals.
 */
#include "plant/PlantTable.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "plant/UtcTime.h"
#include "plant/WhoDidWhat.h"
#include "platform/Format.h"

namespace velt {
namespace {

// The states a log line can restore. Cancelled and NotStarted are left out, so a line with either
// result counts as no check at all. A state missing from this list is ignored when read back from
// the log.
constexpr CheckState kKnownStates[] = {CheckState::Same,           CheckState::Differs,
                                       CheckState::NoApprovedFile, CheckState::ApprovedFileError,
                                       CheckState::Unreachable,    CheckState::NotAdapter,
                                       CheckState::ReadFailed};

// The check state a check log's result column names; NotStarted for anything else.
CheckState StateOfKey(const std::string& key) {
    for (const CheckState s : kKnownStates)
        if (key == CheckStateKey(s)) return s;
    return CheckState::NotStarted;
}

// A state without a case of its own ends up as Failed, so a row shows trouble rather than passing
// as unchecked.
RowState RowStateOf(CheckState state) {
    switch (state) {
        case CheckState::Same:
            return RowState::Same;
        case CheckState::Differs:
            return RowState::Differs;
        case CheckState::NoApprovedFile:
            return RowState::NoApprovedFile;
        case CheckState::Cancelled:
        case CheckState::NotStarted:
            return RowState::NotChecked;
        default:
            return RowState::Failed;
    }
}

const char* WordOf(CheckState state) {
    switch (state) {
        case CheckState::Same:
            return "same";
        case CheckState::Differs:
            return "differs";
        case CheckState::NoApprovedFile:
            return "no approved file";
        case CheckState::ApprovedFileError:
            return "approved file not read";
        case CheckState::Unreachable:
            return "unreachable";
        case CheckState::NotAdapter:
            return "not an adapter";
        case CheckState::ReadFailed:
            return "read failed";
        case CheckState::Cancelled:
            return "stopped";
        case CheckState::NotStarted:
            return "not checked";
    }
    return "";
}

// Changes only the bytes A to Z, whatever the locale, so the bytes of UTF-8 letters outside ASCII
// stay as they are and match only themselves.
std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

}  // namespace

// Rounds down to whole days: a backup taken 47 hours before now is 1 day old, one taken 48 hours
// before is 2. A stamp that gives no time yields -1, which IsStaleBackup treats as stale.
int BackupAgeDays(const std::string& lastBackup, std::chrono::system_clock::time_point now) {
    const auto time = TimeOfStamp(lastBackup);
    if (!time) return -1;
    return static_cast<int>(std::chrono::floor<std::chrono::days>(now - *time).count());
}

// Log entries are looked up by module name alone; a module the logs do not mention keeps
// PlantRow's defaults. The limit is raised to at least 1 day, so that a backup of age 0 can never
// count as stale.
PlantTable::PlantTable(const Inventory& inventory, const std::map<std::string, ModuleLogSummary>& checks,
                       const std::map<std::string, ModuleLogSummary>& backups,
                       std::chrono::system_clock::time_point now, int staleDays)
    : staleDays_(std::max(staleDays, 1)) {
    rows_.reserve(inventory.Modules.size());
    known_.reserve(inventory.Modules.size());
    for (const InventoryModule& m : inventory.Modules) {
        PlantRow row;
        row.Module = m;
        CheckState known = CheckState::NotStarted;
        if (auto it = checks.find(m.Name); it != checks.end() && it->second.HasBackupLine()) {
            const BackupLogLine& line = it->second.Last;
            known = StateOfKey(line.Result);
            // A result that StateOfKey does not recognise leaves the whole row at "not checked
            // yet", without the line's message or time.
            if (known != CheckState::NotStarted) {
                row.State = RowStateOf(known);
                row.Word = WordOf(known);
                row.Text = line.Message;
                // The log gives only the number of differences, so DifferenceRows stays empty
                // until SetCheck brings the rows themselves.
                row.Differences = known == CheckState::Differs ? line.Differences : -1;
                row.LastChecked = line.Time;
            }
        }
        if (auto it = backups.find(m.Name); it != backups.end() && it->second.HasBackupLine()) {
            row.LastChange = it->second.LastChange;
            row.LastChangeBy = it->second.LastChangeBy;
            // The last backup that was taken: a line of a failed run is no backup.
            row.LastBackup = it->second.LastOk;
        }
        // Looked up apart from the block above, because a module may have a restore in the log
        // without any backup line.
        if (auto it = backups.find(m.Name); it != backups.end()) row.LastRestore = it->second.LastRestore;
        row.BackupAgeDays = BackupAgeDays(row.LastBackup, now);
        // With a limit of 7 days an age of 6 is not stale and 7 is; a module without a backup has
        // age -1 and is stale.
        row.StaleBackup = IsStaleBackup(row.BackupAgeDays, staleDays_);
        rows_.push_back(std::move(row));
        known_.push_back(known);
    }
    backupFailed_.assign(rows_.size(), false);
}

// A finished check replaces whatever the row showed, a failed backup included, so backupFailed_ is
// cleared. rows_.at throws on a bad index before the unchecked accesses to known_ and
// backupFailed_ are reached.
void PlantTable::SetCheck(size_t i, const ModuleCheck& check, const std::string& stamp) {
    PlantRow& row = rows_.at(i);
    if (check.State == CheckState::Cancelled || check.State == CheckState::NotStarted) {
        row.Word = "stopped";
        row.Text = "stopped before it was checked";
        row.State = RowState::NotChecked;
        known_[i] = CheckState::NotStarted;
        backupFailed_[i] = false;
        return;
    }
    known_[i] = check.State;
    backupFailed_[i] = false;
    row.State = RowStateOf(check.State);
    row.Word = WordOf(check.State);
    row.Text = CheckStateText(check);
    row.Differences = check.State == CheckState::Differs ? static_cast<int>(check.Differences.size()) : -1;
    row.DifferenceRows = check.Differences;
    row.LastChecked = stamp;
}

// Leaves known_ alone on every path, which keeps SummaryText a count of checks. A stopped or
// failed backup also returns before the stamps are touched, so the last good backup and its age
// remain.
void PlantTable::SetBackup(size_t i, const ModuleBackup& backup, const std::string& stamp, const RunBy& by) {
    PlantRow& row = rows_.at(i);
    const bool changed = backup.State == BackupState::Changed || backup.State == BackupState::First;
    if (backup.State == BackupState::Cancelled || backup.State == BackupState::NotStarted) {
        row.Word = "stopped";
        row.Text = "stopped before it was backed up";
        // Marks the row's words as a backup's, so that the next backup that succeeds knows to
        // replace them.
        backupFailed_[i] = true;
        return;
    }
    if (!changed && backup.State != BackupState::Unchanged) {
        // What the backup found is news of the module, though no check: the summary stays the check's.
        row.State = RowState::Failed;
        row.Word = BackupLogResult(backup.State);
        row.Text = BackupStateText(backup);
        backupFailed_[i] = true;
        return;
    }
    // Without an earlier failed or stopped backup the row keeps the check's state and words, and
    // only the backup columns below change.
    if (backupFailed_[i]) {
        // The module answered: the check's colour unless that says it did not, and the backup's words.
        const RowState checked = RowStateOf(known_[i]);
        // If the last check found Unreachable, which maps to Failed, the row becomes NotChecked;
        // if it found Differs, the row goes back to Differs.
        row.State = checked == RowState::Failed ? RowState::NotChecked : checked;
        row.Word = BackupLogResult(backup.State);
        row.Text = BackupStateText(backup);
        backupFailed_[i] = false;
    }
    row.LastBackup = stamp;
    if (changed) {
        row.LastChange = stamp;
        row.LastChangeBy = by;
    }
    // The stamp is taken as the present moment. Since staleDays_ is at least 1, age 0 agrees with
    // what IsStaleBackup would say.
    row.BackupAgeDays = 0;
    row.StaleBackup = false;
}

void PlantTable::SetRestore(size_t i, const BackupLogLine& line) {
    rows_.at(i).LastRestore = line;
}

// Judges the stored ages again without recomputing them: they still date from the construction of
// the table, or are 0 after a backup taken since.
void PlantTable::SetStaleDays(int days) {
    staleDays_ = std::max(days, 1);
    for (PlantRow& row : rows_) row.StaleBackup = IsStaleBackup(row.BackupAgeDays, staleDays_);
}

std::string PlantTable::SummaryText() const {
    CheckSummary summary;
    int notYet = 0;
    for (const CheckState s : known_) {
        // A row whose check was stopped is NotStarted here too, and so is counted among those not
        // checked yet.
        if (s == CheckState::NotStarted)
            ++notYet;
        else
            summary.Add(ModuleCheck{s, {}, {}});
    }
    if (notYet == 0) return summary.Text();
    if (summary.Modules == 0)
        return Format("%zu module%s: none checked yet", rows_.size(), rows_.size() == 1 ? "" : "s");
    // The counts of the rows checked, as plant check gives them, then the rest.
    std::string text = summary.Text();
    // Only the part before the colon is exchanged, since the check summary counted just the
    // checked rows. With five rows, two same and one differing, the leading count of 3 becomes "5
    // modules" and ", 2 not checked yet" closes the line.
    text.replace(0, text.find(':'), Format("%zu module%s", rows_.size(), rows_.size() == 1 ? "" : "s"));
    return text + Format(", %d not checked yet", notYet);
}

// Both filters must pass: the tag is tested first, then the text has to occur in at least one of
// the listed fields. Tags are not among those fields.
bool PlantTable::Matches(size_t i, std::string_view text, std::string_view tag) const {
    const PlantRow& row = rows_.at(i);
    if (!tag.empty() && !row.Module.HasTag(tag)) return false;
    if (text.empty()) return true;
    const std::string wanted = Lowered(text);
    for (const std::string& field :
         {row.Module.Name, row.Module.AddressText(), row.Module.File, row.Word, row.Text})
        if (Lowered(field).find(wanted) != std::string::npos) return true;
    return false;
}

std::string PlantTable::CellText(size_t i, PlantColumn column) const {
    const PlantRow& row = rows_.at(i);
    auto time = [](const std::string& stamp) {
        return stamp.empty() ? std::string("never") : UtcTextOfStamp(stamp);
    };
    switch (column) {
        case PlantColumn::Name:
            return row.Module.Name;
        case PlantColumn::Address:
            return row.Module.AddressText();
        case PlantColumn::Tags:
            return Joined(row.Module.Tags);
        case PlantColumn::File:
            return row.Module.File;
        case PlantColumn::State:
            return row.Word;
        case PlantColumn::LastChecked:
            return time(row.LastChecked);
        case PlantColumn::LastBackup:
            if (row.LastBackup.empty()) return "none";
            return time(row.LastBackup) + (row.StaleBackup ? Format(" (%d day%s ago)", row.BackupAgeDays,
                                                                    row.BackupAgeDays == 1 ? "" : "s")
                                                           : std::string());
        case PlantColumn::LastChange:
            return time(row.LastChange);
        case PlantColumn::Differences:
            return row.Differences >= 0 ? std::to_string(row.Differences) : std::string();
    }
    return {};
}

std::string PlantTable::ToolTipText(size_t i) const {
    const PlantRow& row = rows_.at(i);
    std::string text = row.Text;
    for (const std::string& line :
         {LastChangeText(row.LastChange, row.LastChangeBy), LastRestoreText(row.LastRestore)})
        if (!line.empty()) text += "\n" + line;
    return text;
}

// The row index is the last key of each comparison, so two different rows never compare equal and
// ties stay in inventory order. States sort by the order of RowState, Failed first, and not by
// their words; a difference count of -1 comes before 0, and empty stamps come before real ones.
bool PlantTable::Less(size_t a, size_t b, PlantColumn column) const {
    const PlantRow& x = rows_.at(a);
    const PlantRow& y = rows_.at(b);
    switch (column) {
        case PlantColumn::Address:
            return std::tie(x.Module.Address, x.Module.Port, a) <
                   std::tie(y.Module.Address, y.Module.Port, b);
        case PlantColumn::State:
            return std::tie(x.State, a) < std::tie(y.State, b);
        case PlantColumn::Differences:
            return std::tie(x.Differences, a) < std::tie(y.Differences, b);
        default: {
            // Names, tags and files as text, A-Z as a-z; stamps sort as the times they stand for.
            const std::string cx = column == PlantColumn::LastChecked  ? x.LastChecked
                                   : column == PlantColumn::LastBackup ? x.LastBackup
                                   : column == PlantColumn::LastChange ? x.LastChange
                                                                       : Lowered(CellText(a, column));
            const std::string cy = column == PlantColumn::LastChecked  ? y.LastChecked
                                   : column == PlantColumn::LastBackup ? y.LastBackup
                                   : column == PlantColumn::LastChange ? y.LastChange
                                                                       : Lowered(CellText(b, column));
            return std::tie(cx, a) < std::tie(cy, b);
        }
    }
}

// The set sorts and removes duplicates by exact bytes, so tags that differ only in case are both
// listed, capitals first.
std::vector<std::string> PlantTable::Tags() const {
    std::set<std::string> tags;
    for (const PlantRow& row : rows_) tags.insert(row.Module.Tags.begin(), row.Module.Tags.end());
    return {tags.begin(), tags.end()};
}

// The hint is checked against the module before it is trusted, as rows may have moved. If several
// rows match, the hinted one wins, otherwise the first.
std::optional<size_t> PlantTable::Find(const InventoryModule& module, size_t hint) const {
    const auto same = [&module](const InventoryModule& m) {
        return m.Name == module.Name && m.Address == module.Address && m.Port == module.Port;
    };
    if (hint < rows_.size() && same(rows_[hint].Module)) return hint;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (same(rows_[i].Module)) return i;
    return std::nullopt;
}

std::string ModuleGoneText(const InventoryModule& module) {
    return "The inventory no longer has the module \"" + module.Name + "\" at " + module.AddressText() +
           " (removed, renamed or given another address since the command was started): nothing was done.";
}

}  // namespace velt
