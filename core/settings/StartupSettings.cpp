#include "settings/StartupSettings.h"

namespace velt {

std::string ExportFileOrDefault(const std::string& stored, const std::string& programDir,
                                const char* defaultName) {
    if (!stored.empty()) return stored;
    return programDir + "/" + defaultName;
}

StartupSettings DefaultStartupSettings(const std::string& programDir) {
    StartupSettings s;
    s.ProgramDir = programDir;
    s.TemplatesDir = programDir + "/Templates";
    s.ExportFile = ExportFileOrDefault("", programDir, kDefaultAliasFileName);
    s.ScanExportFile = ExportFileOrDefault("", programDir, kDefaultScanFileName);
    return s;
}

}  // namespace velt
