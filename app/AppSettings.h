#pragma once

#include <QSettings>
#include <string>
#include <vector>

#include "WindowLayout.h"
#include "plant/InventoryPlaces.h"
#include "settings/StartupSettings.h"

// The per-user settings store: the section "Settings" with the program's values, the section
// "Recent File List" with File1..File10, the section "Window Layout" with the main window's docks and
// the section "Plant Inventories" with the Plant window's inventories, most recent first, each with its
// own settings (1\Path, 1\BackupFolder, 1\StaleDays, 1\Width, 1\Height, 1\Columns, ...). Key
// names sit here, beside nothing else; defaults are the core's (SettingsAtStartup).
class AppSettings {
  public:
    static constexpr const char* kOrganisation = "Morvane/VELT-AB-RIO";
    static constexpr const char* kApplication = "VeltAbRioCfgAdpt";

    // The store of this user, where the system keeps a program's settings (AppSettingsStore_*.cpp):
    // ~/.config/Morvane/VELT-AB-RIO/VeltAbRioCfgAdpt.conf, or on Windows the registry key
    // HKEY_CURRENT_USER\Software\Morvane\VELT-AB-RIO\VeltAbRioCfgAdpt.
    AppSettings();
    // A store in the given file (tests).
    explicit AppSettings(const QString& file);

    [[nodiscard]] velt::StoredSettings Load();
    void Save(const velt::StoredSettings& values);

    [[nodiscard]] std::vector<std::string> LoadRecentFiles();
    void SaveRecentFiles(const std::vector<std::string>& paths);

    [[nodiscard]] WindowLayout LoadWindowLayout();
    void SaveWindowLayout(const WindowLayout& layout);

    [[nodiscard]] std::vector<velt::InventoryPlace> LoadInventoryPlaces();
    void SaveInventoryPlaces(const std::vector<velt::InventoryPlace>& places);

    QSettings& Store() { return settings_; }

  private:
    QSettings settings_;
};
