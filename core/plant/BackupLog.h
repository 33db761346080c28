#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "plant/RunBy.h"
#include "platform/ErrorText.h"

namespace velt {

inline constexpr const char* kBackupLogName = "backup-log.csv";
// The header a new log is begun with.
inline constexpr const char* kBackupLogHeader =
    "time,name,address,result,changed,differences,message,reported name,user,computer";
// The headers of logs begun before the user and the computer were kept, and before the reported name:
// lines added to such a log keep its shape.
inline constexpr const char* kBackupLogHeaderWithReportedName =
    "time,name,address,result,changed,differences,message,reported name";
inline constexpr const char* kBackupLogHeaderBefore = "time,name,address,result,changed,differences,message";

// The result column of a restore's line (a backup's says "ok" or why the module was not backed up).
inline constexpr const char* kRestoredResult = "restored";
inline constexpr const char* kNotRestoredResult = "not restored";

// One line of the backup log: one module in one run, or one restore.
struct BackupLogLine {
    std::string Time;     // UTC, YYYYMMDDTHHMMSSZ
    std::string Name;     // the module's name in the inventory
    std::string Address;  // as the inventory line gives it
    std::string Result;   // "ok", or why the module was not backed up ("unreachable", ...)
    bool Changed = false;
    int Differences = -1;  // against the previous backup; -1 when there was none to compare with
    std::string Message;
    // The name the module gave in its identity block (UTF-8, shown as VisibleText shows it); empty when
    // it gave none, did not answer, or the line comes from a log begun before the column.
    std::string ReportedName{};
    // Who ran the command that added the line; empty in lines of logs begun before the columns.
    RunBy By{};
};

// How many fields the lines of a log have, by its header.
enum class LogShape {
    WithUser,          // a new log, or one whose header has the user and the computer
    WithReportedName,  // a log begun before the user and the computer: its lines end with the name
    Before,            // a log begun before the reported name: its lines end with the message
};

// The line as CSV, ended by CR LF. Every field is kept on the line: a line break or control
// character in a message is shown escaped, so a module's text can never add a line of its own; a
// field that a spreadsheet would take as a formula is marked as text (SpreadsheetTextCell). Without a
// shape, the shape of the logs of the release before (without user and computer).
std::string BackupLogText(const BackupLogLine& line, LogShape shape = LogShape::WithReportedName);

// Appends the line to the log in folder dir (the backup log unless another log of these columns is
// named), with the header line first when the log is new, and on a line of its own when the log's last
// line was cut short. A log begun before the user and computer, or before the reported name, gets the
// line in its own shape, without them, so that every program that reads it still reads every line.
ErrorText AppendBackupLog(const std::string& dir, const BackupLogLine& line,
                          const char* logName = kBackupLogName);

// Whether the line tells of a restore rather than a backup.
bool IsRestoreLine(const BackupLogLine& line);

// A name the module gave, and when.
struct ReportedNameAt {
    std::string Time;  // empty when the log holds none
    std::string Name;
};

// What the log tells of one module: its last backup's line, the time of its last change, and its last
// restore.
struct ModuleLogSummary {
    BackupLogLine Last;         // the last backup line; Time empty when the module has none
    std::string LastChange;     // time of the last backup line with changed "yes"; empty when none
    std::string LastOk;         // time of the last backup line with result "ok": the last backup taken
    RunBy LastChangeBy;         // who ran the run of the last change
    BackupLogLine LastRestore;  // Time empty when the module was never restored
    // Who ran each backup that found a change and each restore, by the line's time (the last line of a
    // time when there are several): the runs that kept a version in the module's history.
    std::map<std::string, RunBy> KeptBy;
    // The name of the last line (restores aside) that holds one, and of the last such line with result
    // "ok". A line without a name (the module gave none, was not reached, or the log is older) leaves
    // the name before it standing.
    ReportedNameAt LastName;
    ReportedNameAt LastOkName;

    [[nodiscard]] bool HasBackupLine() const { return !Last.Time.empty(); }
};

// Reads a log's text; lines that do not read as whole log lines are passed over, each with a note in
// notes (when given). A whole line has its line end and the fields of one of the shapes (whatever the
// header: a release before appends its own shape to a newer log), or, beyond the newest shape this
// release knows, exactly the fields of the log's header: the columns a later release added are passed
// over, not its lines. Keyed by module name.
std::map<std::string, ModuleLogSummary> SummariseBackupLog(std::string_view text,
                                                           std::vector<std::string>* notes = nullptr);

// Reads the log logName in folder dir and summarises it as SummariseBackupLog does; a log that is not
// there yet (no run so far) is an empty one.
ErrorText ReadLogSummary(const std::string& dir, const char* logName,
                         std::map<std::string, ModuleLogSummary>& out,
                         std::vector<std::string>* notes = nullptr);

}  // namespace velt
