/*
 * Checks how the settings at startup come about: defaults built from the program's folder, stored
 * values laid over them, and the result turned back into the form that is stored. Expected paths
 * are put together with the system's own separator, so the same checks hold on each system.
 */
#include "settings/StartupSettings.h"

#include <gtest/gtest.h>

#include "support/SystemCases.h"

namespace velt {
namespace {

// The folder of the program as each system writes it; names in it are joined with the system's
// separator ("\\" on Windows).
std::string ProgramDir() {
    return test::IsWindows() ? "C:\\Program Files\\Velt" : "/opt/velt";
}
std::string Sep() {
    return test::IsWindows() ? "\\" : "/";
}

TEST(StartupSettingsDefaults, FirstStart) {
    const StartupSettings s = DefaultStartupSettings(ProgramDir());
    EXPECT_EQ(20, s.WinMinX);
    EXPECT_EQ(20, s.WinMinY);
    EXPECT_EQ(480, s.WinMaxX);
    EXPECT_EQ(450, s.WinMaxY);
    EXPECT_EQ(0u, s.VeltIp);
    EXPECT_EQ("NoName", s.ConnectedModuleName);
    EXPECT_TRUE(s.Velt2Module);
    EXPECT_EQ("", s.FilePath);
    EXPECT_EQ(ProgramDir() + Sep() + "VeltAbRioAdptAlias.csv", s.ExportFile);
    EXPECT_EQ(ProgramDir() + Sep() + "ExportedVeltAbRioScan.VeltAbRioScan", s.ScanExportFile);
    EXPECT_EQ(ProgramDir() + Sep() + "Templates", s.TemplatesDir);
}

TEST(StartupSettingsDefaults, StoredExportNameIsKeptUnlessEmpty) {
    EXPECT_EQ(ProgramDir() + Sep() + "VeltAbRioAdptAlias.csv",
              ExportFileOrDefault("", ProgramDir(), kDefaultAliasFileName));
    // A stored name is returned as it is, without the program's folder being put in front.
    EXPECT_EQ("/gone/old.csv", ExportFileOrDefault("/gone/old.csv", ProgramDir(), kDefaultAliasFileName));
}

TEST(StartupSettingsStored, StoredValuesOverDefaultsAndTextsCutToTheirWidths) {
    // Fields not set here, such as WinMinY and ConnectedModuleName, must come out with their
    // defaults.
    StoredSettings stored;
    stored.WinMinX = -5;
    stored.WinMaxY = 900;
    stored.VeltIp = 0xC0A80001u;
    stored.ExportFile = std::string(300, 'e');
    // An empty text counts as not stored, so the default path takes its place.
    stored.ScanExportFile = "";
    stored.FilePath = std::string(250, 'f');
    const StartupSettings s = SettingsAtStartup(ProgramDir(), stored);
    EXPECT_EQ(-5, s.WinMinX);
    EXPECT_EQ(20, s.WinMinY);
    EXPECT_EQ(480, s.WinMaxX);
    EXPECT_EQ(900, s.WinMaxY);
    EXPECT_EQ(0xC0A80001u, s.VeltIp);
    // Each text has its own limit: 255 of 300 characters stay here, and 203 of 250 in FilePath
    // below.
    EXPECT_EQ(std::string(255, 'e'), s.ExportFile);
    EXPECT_EQ(ProgramDir() + Sep() + "ExportedVeltAbRioScan.VeltAbRioScan", s.ScanExportFile);
    EXPECT_EQ(std::string(203, 'f'), s.FilePath);
    EXPECT_EQ("NoName", s.ConnectedModuleName);

    // The way back starts from the settings in use, so the texts are stored as cut, not in their
    // first length.
    const StoredSettings back = SettingsToStore(s);
    EXPECT_EQ(s.ExportFile, back.ExportFile);
    EXPECT_EQ(s.FilePath, back.FilePath);
    EXPECT_EQ(-5, back.WinMinX);
    EXPECT_EQ(0xC0A80001u, back.VeltIp);
}

}  // namespace
}  // namespace velt
