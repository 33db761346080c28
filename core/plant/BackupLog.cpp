#include "plant/BackupLog.h"

#include <charconv>

#include "files/CsvText.h"
#include "files/WholeFile.h"
#include "platform/AppendFile.h"
#include "platform/PathNames.h"
#include "platform/VisibleText.h"

namespace velt {
namespace {

constexpr size_t kLogFields = 7;

}  // namespace

std::string BackupLogText(const BackupLogLine& line) {
    return CsvLine({line.Time, VisibleText(line.Name), line.Address, line.Result, line.Changed ? "yes" : "no",
                    line.Differences >= 0 ? std::to_string(line.Differences) : std::string(),
                    VisibleText(line.Message)}) +
           "\r\n";
}

ErrorText AppendBackupLog(const std::string& dir, const BackupLogLine& line) {
    const std::string path = PathInFolder(dir, kBackupLogName);
    std::error_code ec;
    const bool fresh =
        !std::filesystem::exists(FsPath(path), ec) || std::filesystem::file_size(FsPath(path), ec) == 0;
    std::string text = fresh ? std::string(kBackupLogHeader) + "\r\n" : std::string();
    text += BackupLogText(line);
    return AppendToFile(path, text);
}

std::map<std::string, ModuleLogSummary> SummariseBackupLog(std::string_view text) {
    std::map<std::string, ModuleLogSummary> modules;
    // Line by line: the log never breaks a field over lines, so a damaged line (a quote left open)
    // cannot take the lines after it along.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        CsvReader reader(text.substr(start, end - start));
        start = end + 1;
        CsvRecord record;
        ErrorText error;
        if (!reader.Next(record, error)) continue;
        const auto& f = record.Fields;
        if (f.size() < kLogFields - 1 || f[0] == "time") continue;
        BackupLogLine line{f[0], f[1], f[2], f[3], f[4] == "yes", -1, f.size() >= kLogFields ? f[6] : ""};
        int differences = 0;
        const auto [last, ec] = std::from_chars(f[5].data(), f[5].data() + f[5].size(), differences);
        if (!f[5].empty() && ec == std::errc() && last == f[5].data() + f[5].size())
            line.Differences = differences;
        ModuleLogSummary& m = modules[line.Name];
        if (line.Changed) m.LastChange = line.Time;
        m.Last = std::move(line);
    }
    return modules;
}

}  // namespace velt
