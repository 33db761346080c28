// The Plant window's schedule: the dialog, its removal and the window's line about it.
#include <QAction>
#include <QFileInfo>
#include <QLabel>

#include "QtText.h"
#include "plant/InventoryPlaces.h"
#include "plant/PlantHooks.h"
#include "plant/PlantWindow.h"
#include "plant/ScheduleDialog.h"
#include "plant/UtcTime.h"
#include "platform/PathNames.h"
#include "platform/ProgramDir.h"

namespace {

// The veltcfg installed beside this program is what the scheduler starts.
std::string InstalledVeltcfg() {
    // When the program's folder can't be found, an empty folder is passed on instead of stopping
    // here.
    const auto dir = velt::ProgramDir();
    return velt::PathInFolder(dir ? *dir : std::string(), velt::ProgramFileName("veltcfg"));
}

}  // namespace

// Sets or changes the schedule. A cancelled dialog leaves everything as it was; otherwise the
// outcome is told whether it worked or not, after the window's line has been refreshed.
void PlantWindow::EditSchedule() {
    // Full paths, because a schedule belongs to this pair of inventory and backup folder.
    // RemoveSchedule, ShowSchedule and LogsStamp form the pair the same way, and must, to find the
    // same record.
    velt::ScheduleDialog dialog(velt::FullPathOf(place_.Path), velt::FullPathOf(velt::BackupsDirOf(place_)));
    if (!host_->RunDialog(dialog)) return;
    const velt::ScheduleOutcome outcome =
        velt::ApplySchedule(dialog, veltcfg_.empty() ? InstalledVeltcfg() : veltcfg_);
    // The schedule's record is part of the stamp. Taking it again here keeps the window's own
    // change from looking like another program's to the timer.
    logsSeen_ = LogsStamp();
    ShowSchedule();
    host_->Ask(outcome.Text, velt::ScheduleDialog::kCaption, velt::MsgButtons::Ok,
               outcome.Done ? velt::MsgIcon::Information : velt::MsgIcon::Warning);
}

// Reads the record before asking, which separates three cases: a record that does not read, no
// schedule at all, and one that can be named in the question.
void PlantWindow::RemoveSchedule() {
    const std::string inventory = velt::FullPathOf(place_.Path);
    const std::string into = velt::FullPathOf(velt::BackupsDirOf(place_));
    std::optional<velt::ScheduleRecord> record;
    if (auto error = velt::ReadScheduleRecord(inventory, into, record)) {
        host_->Ask(*error, "Remove Schedule", velt::MsgButtons::Ok, velt::MsgIcon::Warning);
        return;
    }
    if (!record) {
        host_->Ask("This inventory and backup folder have no schedule.", "Remove Schedule",
                   velt::MsgButtons::Ok, velt::MsgIcon::Information);
        return;
    }
    // The part in brackets appears only when the record says where the schedule is kept. The last
    // words follow the kind of run: "checked" for a scheduled check, otherwise "backed up".
    const std::string question = "Remove the schedule " + velt::ScheduleText(record->Schedule) +
                                 (record->Where.empty() ? "" : " (" + record->Where + ")") +
                                 "? The plant will no longer be " +
                                 (record->Schedule.Check ? "checked" : "backed up") + " unattended.";
    // Nothing is written to a module, but the safe answer is still the default.
    if (host_->AskBeforeWriting(question, "Remove Schedule", velt::MsgButtons::YesNo,
                                velt::MsgIcon::Question) != velt::MsgAnswer::Yes)
        return;
    const velt::ScheduleOutcome outcome = velt::RemoveSchedule(inventory, into);
    logsSeen_ = LogsStamp();
    ShowSchedule();
    host_->Ask(outcome.Text, "Remove Schedule", velt::MsgButtons::Ok,
               outcome.Done ? velt::MsgIcon::Information : velt::MsgIcon::Warning);
}

void PlantWindow::ShowSchedule() {
    const std::string inventory = velt::FullPathOf(place_.Path);
    const std::string into = velt::FullPathOf(velt::BackupsDirOf(place_));
    std::optional<velt::ScheduleRecord> record;
    std::string text;
    if (auto error = velt::ReadScheduleRecord(inventory, into, record)) {
        text = *error;
    } else {
        std::vector<std::string> notes;
        // The last run is looked for in the log that the scheduled kind writes to: the check log
        // for a check, the backup log for a backup. Without a record the backup log is passed.
        const char* log = record && record->Schedule.Check ? velt::kCheckLogName : velt::kBackupLogName;
        // What LogOf could not read is dropped here, since ReloadLogs already shows the notes of
        // both logs.
        text = velt::ScheduleLine(record, LogOf(log, notes), velt::SystemNow());
    }
    schedule_->setText(ShownText(text));
    removeSchedule_->setEnabled(record.has_value());
}

// Gives a text that changes when one of three files does: the backup log, the check log or the
// schedule's record. It looks at size and time and doesn't read the contents, so a timer can call
// it often.
QString PlantWindow::LogsStamp() const {
    const std::string dir = velt::BackupsDirOf(place_);
    QString stamp;
    for (const std::string& name : {std::string(velt::kBackupLogName), std::string(velt::kCheckLogName),
                                    velt::ScheduleRecordFileName(velt::ScheduleTaskName(
                                        velt::FullPathOf(place_.Path), velt::FullPathOf(dir)))}) {
        const QFileInfo file(ToQt(velt::PathInFolder(dir, name)));
        // An existing file of 512 bytes gives "1 512 " and its time in milliseconds; a missing one
        // gives "0 0 0;". A file that appears or vanishes therefore changes the stamp too.
        stamp += QStringLiteral("%1 %2 %3;")
                     .arg(file.exists())
                     .arg(file.size())
                     .arg(file.exists() ? file.lastModified().toMSecsSinceEpoch() : 0);
    }
    return stamp;
}

void PlantWindow::ReloadIfLogsChanged() {
    // A run writes to the logs itself, and a reload would replace the rows while they are taking
    // its results.
    if (Running() || closing_) return;
    const QString now = LogsStamp();
    if (now == logsSeen_) return;
    logsSeen_ = now;
    ReloadLogs();
}
