#include "plant/BackupLog.h"

#include <charconv>
#include <optional>
#include <vector>

#include "files/CsvText.h"
#include "files/WholeFile.h"
#include "plant/UtcTime.h"
#include "platform/AppendFile.h"
#include "platform/Format.h"
#include "platform/PathNames.h"
#include "platform/VisibleText.h"

namespace velt {
namespace {

constexpr size_t kLogFields = 7;

}  // namespace

std::string BackupLogText(const BackupLogLine& line) {
    const std::vector<std::string> fields = {
        line.Time,
        VisibleText(line.Name),
        line.Address,
        line.Result,
        line.Changed ? "yes" : "no",
        line.Differences >= 0 ? std::to_string(line.Differences) : std::string(),
        VisibleText(line.Message)};
    std::vector<std::string> cells;
    cells.reserve(fields.size());
    for (const auto& f : fields) cells.push_back(SpreadsheetTextCell(f));
    return CsvLine(cells) + "\r\n";
}

ErrorText AppendBackupLog(const std::string& dir, const BackupLogLine& line, const char* logName) {
    const std::string header = std::string(kBackupLogHeader) + "\r\n";
    return AppendToFile(PathInFolder(dir, logName), BackupLogText(line), {header, "\r\n"});
}

namespace {

// A line of the log as written, or nothing when it is not one (half a line that a full disk cut short,
// with the next run's line after it). fewest: the fields a line of this log has at the least, all of
// them unless the log was begun before the message column.
std::optional<BackupLogLine> LogLineOf(const std::vector<std::string>& f, size_t fewest) {
    if (f.size() != kLogFields && f.size() != fewest) return std::nullopt;
    if (!IsUtcStamp(f[0]) || f[1].empty() || f[3].empty() || (f[4] != "yes" && f[4] != "no"))
        return std::nullopt;
    BackupLogLine line{f[0],
                       TextOfSpreadsheetCell(f[1]),
                       TextOfSpreadsheetCell(f[2]),
                       TextOfSpreadsheetCell(f[3]),
                       f[4] == "yes",
                       -1,
                       f.size() == kLogFields ? TextOfSpreadsheetCell(f[6]) : ""};
    if (f[5].empty()) return line;
    int differences = 0;
    const auto [last, ec] = std::from_chars(f[5].data(), f[5].data() + f[5].size(), differences);
    if (ec != std::errc() || last != f[5].data() + f[5].size() || differences < 0) return std::nullopt;
    line.Differences = differences;
    return line;
}

}  // namespace

bool IsRestoreLine(const BackupLogLine& line) {
    return line.Result == kRestoredResult || line.Result == kNotRestoredResult;
}

std::map<std::string, ModuleLogSummary> SummariseBackupLog(std::string_view text,
                                                           std::vector<std::string>* notes) {
    std::map<std::string, ModuleLogSummary> modules;
    // Line by line: the log never breaks a field over lines, so a damaged line (a quote left open)
    // cannot take the lines after it along.
    int number = 0;
    // A line cut short after a count would read as one without the message: only a log whose header
    // has no message column yet holds such lines.
    size_t fewest = kLogFields;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // The last line of a write cut short has no line end.
        const bool ended = end != std::string_view::npos;
        if (!ended) end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        CsvReader reader(raw);
        CsvRecord record;
        ErrorText error;
        if (!reader.Next(record, error) && !error) continue;  // blank
        if (!error && number == 1 && !record.Fields.empty() && record.Fields[0] == "time") {
            if (record.Fields.size() == kLogFields - 1) fewest = kLogFields - 1;
            continue;
        }
        std::optional<BackupLogLine> line;
        if (!error && ended) line = LogLineOf(record.Fields, fewest);
        if (!line) {
            if (notes != nullptr)
                notes->push_back(
                    Format("%s line %d is not a whole log line (a write cut short?); passed over",
                           kBackupLogName, number));
            continue;
        }
        ModuleLogSummary& m = modules[line->Name];
        if (IsRestoreLine(*line)) {
            m.LastRestore = std::move(*line);
            continue;
        }
        if (line->Changed) m.LastChange = line->Time;
        if (line->Result == "ok") m.LastOk = line->Time;
        m.Last = std::move(*line);
    }
    return modules;
}

ErrorText ReadLogSummary(const std::string& dir, const char* logName,
                         std::map<std::string, ModuleLogSummary>& out, std::vector<std::string>* notes) {
    std::string text;
    bool missing = false;
    if (auto error = ReadWholeFile(PathInFolder(dir, logName), text, &missing); error && !missing)
        return error;
    out = SummariseBackupLog(text, notes);
    return std::nullopt;
}

}  // namespace velt
