#include "plant/BackupLog.h"

#include <algorithm>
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

// The fields of a line with the user and the computer, of one with the reported name only, and of one
// without it.
constexpr size_t kLogFields = 10;
constexpr size_t kLogFieldsWithName = 8;
constexpr size_t kLogFieldsBefore = 7;
// A header is far shorter; a first line longer than this is none of ours.
constexpr size_t kHeaderReadLimit = 1024;

// The header's column names.
std::vector<std::string> HeaderFields(const char* header) {
    std::vector<std::string> fields;
    std::string_view rest = header;
    for (size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
        fields.emplace_back(rest.substr(0, comma));
    fields.emplace_back(rest);
    return fields;
}

// Whether the header begins with the columns of known, in their order.
bool BeginsWith(const std::vector<std::string>& header, const char* known) {
    const std::vector<std::string> names = HeaderFields(known);
    return header.size() >= names.size() && std::equal(names.begin(), names.end(), header.begin());
}

// The shape of the log at path, by its first line. A log that is not there yet or is empty is begun
// with the new header; a header with the user and the computer (and maybe the columns of a later release
// after them) gets lines with them; one of the release before gets lines of its shape; anything else (an
// older header, no header, a file that does not read) gets lines of the oldest shape, which every
// release reads.
LogShape ShapeOfLog(const std::string& path) {
    RegularFileReader file;
    if (!file.Open(path)) return file.NameWasFree() ? LogShape::WithUser : LogShape::Before;
    std::string first;
    bool empty = true;
    for (auto c = file.sbumpc();
         c != RegularFileReader::traits_type::eof() && first.size() < kHeaderReadLimit; c = file.sbumpc()) {
        empty = false;
        if (c == '\n') break;
        first += RegularFileReader::traits_type::to_char_type(c);
    }
    if (file.Failed()) return LogShape::Before;
    if (empty) return LogShape::WithUser;
    if (!first.empty() && first.back() == '\r') first.pop_back();
    CsvReader reader(first);
    CsvRecord header;
    ErrorText error;
    if (!reader.Next(header, error) || error) return LogShape::Before;
    if (BeginsWith(header.Fields, kBackupLogHeader)) return LogShape::WithUser;
    // The release before wrote lines of eight fields to a log whose header has exactly eight.
    return header.Fields.size() == kLogFieldsWithName && header.Fields[0] == "time"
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
    if (shape != LogShape::Before) fields.push_back(VisibleText(line.ReportedName));
    if (shape == LogShape::WithUser) {
        fields.push_back(VisibleText(line.By.User));
        fields.push_back(VisibleText(line.By.Computer));
    }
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

// Whether a line of count fields is whole in a log whose lines have fewest fields at the least and whose
// header has headerFields (0 when it has none).
//
// Lines of every shape are whole in any log, whatever its header: a log begun before a column gets
// lines without it, and a release before it appends such lines to a newer log too; taking only the
// header's shape would pass those over. The price is that a new line cut short inside a last field of
// an older shape, and closed by the next run's line end, reads as a whole line of that shape, as such a
// cut read before. Nine fields are no shape: a line cut after the user. A line longer than the newest
// shape is a later release's, whole only with exactly the fields of its header (which has them): any
// fewer is a cut, any more is none of ours.
bool IsWholeCount(size_t count, size_t fewest, size_t headerFields) {
    if (count > kLogFields) return count == headerFields;
    return count >= fewest && (count <= kLogFieldsWithName || count == kLogFields);
}

// A line of the log as written, or nothing when it is not one (half a line that a full disk cut short,
// with the next run's line after it). fewest: the fields a line of this log has at the least: those
// without the reported name, or fewer in a log begun before the message column.
std::optional<BackupLogLine> LogLineOf(const std::vector<std::string>& f, size_t fewest,
                                       size_t headerFields) {
    if (!IsWholeCount(f.size(), fewest, headerFields)) return std::nullopt;
    if (!IsUtcStamp(f[0]) || f[1].empty() || f[3].empty() || (f[4] != "yes" && f[4] != "no"))
        return std::nullopt;
    BackupLogLine line{
        f[0],
        TextOfSpreadsheetCell(f[1]),
        TextOfSpreadsheetCell(f[2]),
        TextOfSpreadsheetCell(f[3]),
        f[4] == "yes",
        -1,
        f.size() >= kLogFieldsBefore ? TextOfSpreadsheetCell(f[kLogFieldsBefore - 1]) : "",
        f.size() >= kLogFieldsWithName ? TextOfSpreadsheetCell(f[kLogFieldsWithName - 1]) : ""};
    if (f.size() >= kLogFields)
        line.By = {TextOfSpreadsheetCell(f[kLogFields - 2]), TextOfSpreadsheetCell(f[kLogFields - 1])};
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
    size_t headerFields = 0;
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
            headerFields = record.Fields.size();
            continue;
        }
        std::optional<BackupLogLine> line;
        if (!error && ended) line = LogLineOf(record.Fields, fewest, headerFields);
        if (!line) {
            if (notes != nullptr)
                notes->push_back(
                    Format("%s line %d is not a whole log line (a write cut short?); passed over",
                           kBackupLogName, number));
            continue;
        }
        ModuleLogSummary& m = modules[line->Name];
        if (IsRestoreLine(*line)) {
            m.KeptBy[line->Time] = line->By;
            m.LastRestore = std::move(*line);
            continue;
        }
        if (line->Changed) {
            m.LastChange = line->Time;
            m.LastChangeBy = line->By;
            m.KeptBy[line->Time] = line->By;
        }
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
