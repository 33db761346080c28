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
#include "platform/RegularFile.h"
#include "platform/VisibleText.h"

namespace velt {
namespace {

// The fields of a line with the reported name, and of one without it.
constexpr size_t kLogFields = 8;
constexpr size_t kLogFieldsBefore = 7;
// A header is far shorter; a first line longer than this is none of ours.
constexpr size_t kHeaderReadLimit = 1024;

// The shape of the log at path, by its first line. A log that is not there yet or is empty is begun
// with the new header; anything else that is not the new header (an older header, no header, a file
// that does not read) gets lines of the older shape, which every release reads.
LogShape ShapeOfLog(const std::string& path) {
    RegularFileReader file;
    if (!file.Open(path)) return file.NameWasFree() ? LogShape::WithReportedName : LogShape::Before;
    std::string first;
    bool empty = true;
    for (auto c = file.sbumpc();
         c != RegularFileReader::traits_type::eof() && first.size() < kHeaderReadLimit; c = file.sbumpc()) {
        empty = false;
        if (c == '\n') break;
        first += RegularFileReader::traits_type::to_char_type(c);
    }
    if (file.Failed()) return LogShape::Before;
    if (empty) return LogShape::WithReportedName;
    CsvReader reader(first);
    CsvRecord header;
    ErrorText error;
    const bool read = reader.Next(header, error) && !error;
    return read && header.Fields.size() == kLogFields && header.Fields[0] == "time"
               ? LogShape::WithReportedName
               : LogShape::Before;
}

}  // namespace

std::string BackupLogText(const BackupLogLine& line, LogShape shape) {
    std::vector<std::string> fields = {
        line.Time,
        VisibleText(line.Name),
        line.Address,
        line.Result,
        line.Changed ? "yes" : "no",
        line.Differences >= 0 ? std::to_string(line.Differences) : std::string(),
        VisibleText(line.Message)};
    if (shape == LogShape::WithReportedName) fields.push_back(VisibleText(line.ReportedName));
    std::vector<std::string> cells;
    cells.reserve(fields.size());
    for (const auto& f : fields) cells.push_back(SpreadsheetTextCell(f));
    return CsvLine(cells) + "\r\n";
}

ErrorText AppendBackupLog(const std::string& dir, const BackupLogLine& line, const char* logName) {
    const std::string path = PathInFolder(dir, logName);
    const std::string header = std::string(kBackupLogHeader) + "\r\n";
    return AppendToFile(path, BackupLogText(line, ShapeOfLog(path)), {header, "\r\n"});
}

namespace {

// A line of the log as written, or nothing when it is not one (half a line that a full disk cut short,
// with the next run's line after it). fewest: the fields a line of this log has at the least: those
// without the reported name, or fewer in a log begun before the message column.
//
// Lines with and without the reported name are whole in any log, whatever its header: a log begun
// before the name gets lines without it, and a release before it appends such lines to a new log too;
// taking only the header's shape would pass those over. The price is that a new line cut short inside
// its message, and closed by the next run's line end, reads as a whole line without a name, as such a
// cut read before the name was kept.
std::optional<BackupLogLine> LogLineOf(const std::vector<std::string>& f, size_t fewest) {
    if (f.size() < fewest || f.size() > kLogFields) return std::nullopt;
    if (!IsUtcStamp(f[0]) || f[1].empty() || f[3].empty() || (f[4] != "yes" && f[4] != "no"))
        return std::nullopt;
    BackupLogLine line{f[0],
                       TextOfSpreadsheetCell(f[1]),
                       TextOfSpreadsheetCell(f[2]),
                       TextOfSpreadsheetCell(f[3]),
                       f[4] == "yes",
                       -1,
                       f.size() >= kLogFieldsBefore ? TextOfSpreadsheetCell(f[kLogFieldsBefore - 1]) : "",
                       f.size() == kLogFields ? TextOfSpreadsheetCell(f[kLogFields - 1]) : ""};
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
    size_t fewest = kLogFieldsBefore;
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
            if (record.Fields.size() == kLogFieldsBefore - 1) fewest = kLogFieldsBefore - 1;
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
        if (!line->ReportedName.empty()) {
            m.LastName = {line->Time, line->ReportedName};
            if (line->Result == "ok") m.LastOkName = m.LastName;
        }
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
