#pragma once

#include <QSettings>
#include <string>
#include <vector>

#include "WindowLayout.h"
#include "settings/StartupSettings.h"

// The per-user settings store: the section "Settings" with the program's values, the section
// "Recent File List" with File1..File10 and the section "Window Layout" with the main window's docks. Key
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

    QSettings& Store() { return settings_; }

  private:
    QSettings settings_;
};
