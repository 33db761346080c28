/*
 * Checks a plant's modules and renders the result as one HTML page. WritePlantReport reads the
 * backup log first, takes the time once, lets CheckPlant fill a list of checks and hands it all to
 * PlantReportHtml, which only builds text; the page is then written atomically. Checks are matched
 * to modules by position, log entries by module name. The cell helpers take a null summary for a
 * module that the log does not mention.
 */
#include "plant/PlantReport.h"

#include "export/HtmlText.h"
#include "files/WholeFile.h"
#include "plant/WhoDidWhat.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/PathNames.h"

namespace velt {
namespace {

// The plant page's own rules, between the report pages' common ones.
constexpr const char* kStyle =
    "thead { display: table-header-group; }\n"
    "tr { break-inside: avoid; page-break-inside: avoid; }\n"
    "tr.differs td.state { background: #fde2b8; }\n"
    "tr.failed td.state { background: #f6c3c3; }\n"
    "td.stale, p.missed { background: #fde2b8; }\n";

// The row class that colours a state: same (none), differs, or not checked.
const char* RowClass(CheckState state) {
    switch (state) {
        case CheckState::Same:
            return "same";
        case CheckState::Differs:
            return "differs";
        // Covers any state beyond the two above, so a value added to CheckState later shows as
        // failed instead of passing for same.
        default:
            return "failed";
    }
}

std::string LastBackupCell(const ModuleLogSummary* m) {
    // Being in the log is not enough: an entry without a backup line reads the same as no entry.
    if (m == nullptr || !m->HasBackupLine()) return "no backup";
    std::string cell = HtmlUtf8Text(UtcTextOfStamp(m->Last.Time)) + "<br>" + HtmlUtf8Text(m->Last.Result);
    if (m->Last.Result != "ok" && !m->Last.Message.empty()) cell += ": " + HtmlUtf8Text(m->Last.Message);
    return cell;
}

// The note under a stale last backup: its age, as the Plant window's cell gives it.
std::string StaleNote(const ModuleLogSummary* m, std::chrono::system_clock::time_point now, int staleDays) {
    // The age counts from LastOk, not from the last line that LastBackupCell shows, so a recent
    // failed backup does not make a module look fresh.
    const int age = BackupAgeDays(m == nullptr ? std::string() : m->LastOk, now);
    if (!IsStaleBackup(age, staleDays)) return {};
    // A negative age means there is no good backup to count from. Without a backup line the cell
    // already says "no backup", so the note stays empty; the colour is decided separately in
    // PlantReportHtml.
    if (age < 0) return m == nullptr || !m->HasBackupLine() ? std::string() : "<br>stale: no backup taken";
    return Format("<br>stale: %d day%s old", age, age == 1 ? "" : "s");
}

// The last change, and who ran the backup that found it; then the last restore and who made it.
std::string LastChangeCell(const ModuleLogSummary* m) {
    if (m == nullptr) return "none";
    std::string cell = m->LastChange.empty() ? "none" : HtmlUtf8Text(UtcTextOfStamp(m->LastChange));
    if (!m->LastChange.empty() && !m->LastChangeBy.Empty())
        cell += "<br>backup run by " + HtmlUtf8Text(RunByText(m->LastChangeBy));
    // Added even when no change is known, so a cell can read "none" with a restore below it.
    if (const std::string restore = LastRestoreText(m->LastRestore, false); !restore.empty())
        cell += "<br>" + HtmlUtf8Text(restore);
    return cell;
}

}  // namespace

std::string PlantReportHtml(const PlantReportData& data) {
    const auto& modules = data.Plant.Modules;
    CheckSummary summary;
    for (const auto& c : data.Checks) summary.Add(c);
    // Escaped once here and used in both the title element and the heading; escaping it again
    // there would show the entities as text.
    const std::string title = "Plant Report - " + HtmlUtf8Text(data.Title);

    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<title>" + title + "</title>\n<style>\n" + kReportStyleHead + kStyle + kReportStyleTail +
           "</style>\n</head>\n<body>\n";
    out += "<h1>" + title + "</h1>\n";
    out += "<p>Checked " + UtcText(data.Time) + " against the approved configuration files. " +
           HtmlUtf8Text(summary.Text()) + ".</p>\n";
    if (!data.MissedRun.empty()) out += "<p class=\"missed\">" + HtmlUtf8Text(data.MissedRun) + ".</p>\n";

    out +=
        "<h2>Modules</h2>\n<table>\n<thead>\n<tr><th>Module</th><th>Address</th><th>Approved file</th>"
        "<th>State</th>";
    // The same condition adds the two cells to each row below; change both together or the columns
    // no longer line up.
    if (data.Backups != nullptr) out += "<th>Last backup</th><th>Last change</th>";
    out += "</tr>\n</thead>\n<tbody>\n";
    // Stops at the shorter list: with 5 modules and 3 checks the table has 3 rows.
    for (size_t i = 0; i < modules.size() && i < data.Checks.size(); ++i) {
        const InventoryModule& m = modules[i];
        const ModuleCheck& c = data.Checks[i];
        out += Format("<tr class=\"%s\"><td>", RowClass(c.State)) + HtmlUtf8Text(m.Name) + "</td><td>" +
               HtmlUtf8Text(m.AddressText()) + "</td><td>" + HtmlUtf8Text(m.File) +
               "</td><td class=\"state\">" + HtmlUtf8Text(CheckStateText(c)) + "</td>";
        if (data.Backups != nullptr) {
            const auto it = data.Backups->find(m.Name);
            const ModuleLogSummary* log = it == data.Backups->end() ? nullptr : &it->second;
            const std::string stale = StaleNote(log, data.Time, data.StaleDays);
            // Tested apart from the note, because a module without any backup has an empty note
            // and could not be told from a fresh one by it.
            const bool marked = IsStaleBackup(
                BackupAgeDays(log == nullptr ? std::string() : log->LastOk, data.Time), data.StaleDays);
            out += std::string(marked ? "<td class=\"stale\">" : "<td>") + LastBackupCell(log) + stale +
                   "</td><td>" + LastChangeCell(log) + "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";

    if (summary.Differ > 0) {
        out += "<h2>Differences against the approved files</h2>\n";
        for (size_t i = 0; i < modules.size() && i < data.Checks.size(); ++i) {
            const ModuleCheck& c = data.Checks[i];
            if (c.State != CheckState::Differs) continue;
            out += "<h3>" + HtmlUtf8Text(modules[i].Name) + ": " + DifferenceCount(c.Differences.size()) +
                   "</h3>\n";
            out +=
                "<table>\n<thead>\n<tr><th>Item</th><th>Approved file</th><th>Module</th></tr>\n</thead>\n"
                "<tbody>\n";
            for (const ConfigDifference& d : c.Differences)
                out += "<tr><td>" + HtmlText(d.Subject) + "</td><td>" + HtmlText(d.A) + "</td><td>" +
                       HtmlText(d.B) + "</td></tr>\n";
            out += "</tbody>\n</table>\n";
        }
    }
    out += "</body>\n</html>\n";
    return out;
}

ErrorText WritePlantReport(const Inventory& inventory, const PlantOptions& options,
                           const std::string& backupsDir, const std::string& out, const std::string& title,
                           CheckSummary& summary, std::vector<std::string>* notes,
                           const std::string& missedRun) {
    std::map<std::string, ModuleLogSummary> backups;
    if (!backupsDir.empty()) {
        std::string log;
        // Read before CheckPlant runs, so a log that cannot be read ends the command before the
        // check is begun.
        if (auto error = ReadWholeFile(PathInFolder(backupsDir, kBackupLogName), log))
            return "backups: " + *error;
        backups = SummariseBackupLog(log, notes);
    }
    // One time serves the page's "Checked" line and the backup ages, so they agree however long
    // the check takes.
    const auto time = options.Clock();
    std::vector<ModuleCheck> checks;
    checks.reserve(inventory.Modules.size());
    // The callback only appends, so the order of its calls becomes the order of checks, which has
    // to be the inventory's for the rows to match.
    summary = CheckPlant(inventory, options,
                         [&](const InventoryModule&, const ModuleCheck& check) { checks.push_back(check); });
    // The caller still has the counts in summary, though no page is written.
    if (summary.Stopped > 0) return std::string("stopped before every module was checked; no report written");
    // A null Backups drops both backup columns, while an empty map keeps them and shows "no
    // backup" in the rows. StaleDays is not given and keeps its default.
    return WriteFileAtomically(
        out, PlantReportHtml(
                 {inventory, checks, backupsDir.empty() ? nullptr : &backups, time, title, missedRun}));
}

}  // namespace velt
