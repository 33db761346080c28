#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "plant/BackupLog.h"
#include "plant/Inventory.h"
#include "plant/PlantCheck.h"
#include "plant/PlantOptions.h"
#include "plant/PlantTable.h"
#include "platform/ErrorText.h"

namespace velt {

// What the plant report shows: the inventory, each module's check (in inventory order), and, when a
// backup folder was given, what its log tells of each module.
struct PlantReportData {
    const Inventory& Plant;
    const std::vector<ModuleCheck>& Checks;
    const std::map<std::string, ModuleLogSummary>* Backups = nullptr;  // nullptr: no backup folder
    std::chrono::system_clock::time_point Time;                        // when the check ran
    std::string Title;                                                 // names the inventory
    // What the plant's schedule missed (MissedRunText); empty when it has none or missed nothing.
    std::string MissedRun{};
    int StaleDays = kDefaultStaleDays;  // a module's last backup taken this many days ago or more is stale
};

// The plant's state as one printable HTML page (A4): every module with its address, approved file and
// state, its last backup (marked when stale, as the Plant window marks it) and last change and who ran
// them (with backups), then the differences of each module that differs; a missed scheduled run under
// the title. Texts are escaped as in the I/O report.
std::string PlantReportHtml(const PlantReportData& data);

// plant report: checks every module, reads the backup log of backupsDir (none when empty) and writes
// the page to out through a temporary file, so a failure leaves an existing out as it was. summary
// receives the check's counts; notes (when given) what of the log was passed over; missedRun what the
// plant's schedule missed, for the page. A cancelled check writes nothing.
ErrorText WritePlantReport(const Inventory& inventory, const PlantOptions& options,
                           const std::string& backupsDir, const std::string& out, const std::string& title,
                           CheckSummary& summary, std::vector<std::string>* notes = nullptr,
                           const std::string& missedRun = {});

}  // namespace velt
