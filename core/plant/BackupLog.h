#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ErrorText.h"

namespace velt {

inline constexpr const char* kBackupLogName = "backup-log.csv";
inline constexpr const char* kBackupLogHeader = "time,name,address,result,changed,differences,message";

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
};

// The line as CSV, ended by CR LF. Every field is kept on the line: a line break or control
// character in a message is shown escaped, so a module's text can never add a line of its own; a
// field that a spreadsheet would take as a formula is marked as text (SpreadsheetTextCell).
std::string BackupLogText(const BackupLogLine& line);

// Appends the line to the log in folder dir (the backup log unless another log of these columns is
// named), with the header line first when the log is new, and on a line of its own when the log's last
// line was cut short.
ErrorText AppendBackupLog(const std::string& dir, const BackupLogLine& line,
                          const char* logName = kBackupLogName);

// Whether the line tells of a restore rather than a backup.
bool IsRestoreLine(const BackupLogLine& line);

// What the log tells of one module: its last backup's line, the time of its last change, and its last
// restore.
struct ModuleLogSummary {
    BackupLogLine Last;         // the last backup line; Time empty when the module has none
    std::string LastChange;     // time of the last backup line with changed "yes"; empty when none
    std::string LastOk;         // time of the last backup line with result "ok": the last backup taken
    BackupLogLine LastRestore;  // Time empty when the module was never restored

    [[nodiscard]] bool HasBackupLine() const { return !Last.Time.empty(); }
};

// Reads a log's text; lines that do not read as whole log lines (a line end and every field of the
// log's header) are passed over, each with a note in notes (when given). Keyed by module name.
std::map<std::string, ModuleLogSummary> SummariseBackupLog(std::string_view text,
                                                           std::vector<std::string>* notes = nullptr);

// Reads the log logName in folder dir and summarises it as SummariseBackupLog does; a log that is not
// there yet (no run so far) is an empty one.
ErrorText ReadLogSummary(const std::string& dir, const char* logName,
                         std::map<std::string, ModuleLogSummary>& out,
                         std::vector<std::string>* notes = nullptr);

}  // namespace velt
