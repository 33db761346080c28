#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velt {

// The program's settings for the whole run: read from the per-user settings store at start-up and
// written back at exit by the front end. The core reads and updates them; it never stores them.
struct StartupSettings {
    std::string ExportFile;      // last file of the alias export (at most 255 characters)
    std::string ScanExportFile;  // last file of the scanner configuration export (at most 255)
    std::string FilePath;        // kept and written back unchanged (at most 203)
    int32_t WinMinX = 20;        // the main window's restored rectangle, screen pixels
    int32_t WinMinY = 20;
    int32_t WinMaxX = 480;
    int32_t WinMaxY = 450;
    uint32_t VeltIp = 0;                         // module address, first octet in the most significant byte
    std::string ConnectedModuleName = "NoName";  // name from the last identification (at most 79)
    bool Velt2Module = true;                     // the module is second-generation

    std::string ProgramDir;    // folder of the program's executable, without a trailing separator
    std::string TemplatesDir;  // ProgramDir's "Templates" subfolder
};

inline constexpr const char* kDefaultAliasFileName = "VeltAbRioAdptAlias.csv";
inline constexpr const char* kDefaultScanFileName = "ExportedVeltAbRioScan.VeltAbRioScan";

// The settings of a first start for a program that lies in programDir: the default export names
// and the template folder beside the program.
StartupSettings DefaultStartupSettings(const std::string& programDir);

// Start-up rule for a stored export name: an empty one is replaced by the default in ProgramDir.
std::string ExportFileOrDefault(const std::string& stored, const std::string& programDir,
                                const char* defaultName);

// Widths of the stored texts; a longer stored value is cut to its width at start-up.
inline constexpr size_t kExportFileWidth = 255;
inline constexpr size_t kFilePathWidth = 203;

// The values found in the per-user settings store ("Settings" section); a missing one is empty here.
struct StoredSettings {
    std::optional<int32_t> WinMinX, WinMinY, WinMaxX, WinMaxY;
    std::optional<uint32_t> VeltIp;
    std::optional<std::string> ExportFile, ScanExportFile, FilePath;
};

// The settings of a start: the stored values over the defaults, an empty or missing export name
// replaced by the default in programDir, texts cut to their widths.
StartupSettings SettingsAtStartup(const std::string& programDir, const StoredSettings& stored);

// What exit writes back to the store.
StoredSettings SettingsToStore(const StartupSettings& settings);

// Takes into settings what an online command that worked on a copy may have changed: the module's
// address, name and generation, and the export file names. Layout, FilePath and folders stay.
void TakeOnlineSettings(StartupSettings& settings, const StartupSettings& fromCommand);

}  // namespace velt
