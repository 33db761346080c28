/*
 * Builds the settings of a run from defaults and stored values, and picks out what goes back to
 * the store. SettingsAtStartup starts from DefaultStartupSettings and lays the stored values over
 * it; SettingsToStore is the way back at exit.
 */
#include "settings/StartupSettings.h"

#include "platform/PathNames.h"

namespace velt {

std::string ExportFileOrDefault(const std::string& stored, const std::string& programDir,
                                const char* defaultName) {
    if (!stored.empty()) return stored;
    return programDir + PathSeparator() + defaultName;
}

StartupSettings DefaultStartupSettings(const std::string& programDir) {
    StartupSettings s;
    s.ProgramDir = programDir;
    s.TemplatesDir = programDir + PathSeparator() + "Templates";
    s.ExportFile = ExportFileOrDefault("", programDir, kDefaultAliasFileName);
    s.ScanExportFile = ExportFileOrDefault("", programDir, kDefaultScanFileName);
    return s;
}

StartupSettings SettingsAtStartup(const std::string& programDir, const StoredSettings& stored) {
    // Members with no stored counterpart (the folders, ConnectedModuleName, Velt2Module) keep the
    // values set here.
    StartupSettings s = DefaultStartupSettings(programDir);
    s.WinMinX = stored.WinMinX.value_or(s.WinMinX);
    s.WinMinY = stored.WinMinY.value_or(s.WinMinY);
    s.WinMaxX = stored.WinMaxX.value_or(s.WinMaxX);
    s.WinMaxY = stored.WinMaxY.value_or(s.WinMaxY);
    s.VeltIp = stored.VeltIp.value_or(s.VeltIp);
    const auto cut = [](std::string text, size_t width) {
        if (text.size() > width) text.resize(width);
        return text;
    };
    // value_or("") makes a missing name and an empty one take the same path to the default. The
    // cut comes last, so it also applies to a default made long by programDir.
    s.ExportFile = cut(ExportFileOrDefault(stored.ExportFile.value_or(""), programDir, kDefaultAliasFileName),
                       kExportFileWidth);
    s.ScanExportFile =
        cut(ExportFileOrDefault(stored.ScanExportFile.value_or(""), programDir, kDefaultScanFileName),
            kExportFileWidth);
    s.FilePath = cut(stored.FilePath.value_or(""), kFilePathWidth);
    return s;
}

// The folders and the module's name and generation are left out: the next start derives the
// folders from programDir and gives the other two their defaults.
StoredSettings SettingsToStore(const StartupSettings& settings) {
    StoredSettings out;
    out.ExportFile = settings.ExportFile;
    out.ScanExportFile = settings.ScanExportFile;
    out.FilePath = settings.FilePath;
    out.WinMinX = settings.WinMinX;
    out.WinMinY = settings.WinMinY;
    out.WinMaxX = settings.WinMaxX;
    out.WinMaxY = settings.WinMaxY;
    out.VeltIp = settings.VeltIp;
    return out;
}

// Copies member by member, because assigning the whole struct would also overwrite the window
// rectangle, FilePath and the folders with the values of the command's copy.
void TakeOnlineSettings(StartupSettings& settings, const StartupSettings& fromCommand) {
    settings.VeltIp = fromCommand.VeltIp;
    settings.ConnectedModuleName = fromCommand.ConnectedModuleName;
    settings.Velt2Module = fromCommand.Velt2Module;
    settings.ExportFile = fromCommand.ExportFile;
    settings.ScanExportFile = fromCommand.ScanExportFile;
}

}  // namespace velt
