#include "settings/StartupSettings.h"

#include <gtest/gtest.h>

namespace velt {
namespace {

TEST(StartupSettingsDefaults, FirstStart) {
    const StartupSettings s = DefaultStartupSettings("/opt/velt");
    EXPECT_EQ(20, s.WinMinX);
    EXPECT_EQ(20, s.WinMinY);
    EXPECT_EQ(480, s.WinMaxX);
    EXPECT_EQ(450, s.WinMaxY);
    EXPECT_EQ(0u, s.VeltIp);
    EXPECT_EQ("NoName", s.ConnectedModuleName);
    EXPECT_TRUE(s.Velt2Module);
    EXPECT_EQ("", s.FilePath);
    EXPECT_EQ("/opt/velt/VeltAbRioAdptAlias.csv", s.ExportFile);
    EXPECT_EQ("/opt/velt/ExportedVeltAbRioScan.VeltAbRioScan", s.ScanExportFile);
    EXPECT_EQ("/opt/velt/Templates", s.TemplatesDir);
}

TEST(StartupSettingsDefaults, StoredExportNameIsKeptUnlessEmpty) {
    EXPECT_EQ("/opt/velt/VeltAbRioAdptAlias.csv",
              ExportFileOrDefault("", "/opt/velt", kDefaultAliasFileName));
    EXPECT_EQ("/gone/old.csv", ExportFileOrDefault("/gone/old.csv", "/opt/velt", kDefaultAliasFileName));
}

TEST(StartupSettingsStored, StoredValuesOverDefaultsAndTextsCutToTheirWidths) {
    StoredSettings stored;
    stored.WinMinX = -5;
    stored.WinMaxY = 900;
    stored.VeltIp = 0xC0A80001u;
    stored.ExportFile = std::string(300, 'e');
    stored.ScanExportFile = "";
    stored.FilePath = std::string(250, 'f');
    const StartupSettings s = SettingsAtStartup("/opt/velt", stored);
    EXPECT_EQ(-5, s.WinMinX);
    EXPECT_EQ(20, s.WinMinY);
    EXPECT_EQ(480, s.WinMaxX);
    EXPECT_EQ(900, s.WinMaxY);
    EXPECT_EQ(0xC0A80001u, s.VeltIp);
    EXPECT_EQ(std::string(255, 'e'), s.ExportFile);
    EXPECT_EQ("/opt/velt/ExportedVeltAbRioScan.VeltAbRioScan", s.ScanExportFile);
    EXPECT_EQ(std::string(203, 'f'), s.FilePath);
    EXPECT_EQ("NoName", s.ConnectedModuleName);

    const StoredSettings back = SettingsToStore(s);
    EXPECT_EQ(s.ExportFile, back.ExportFile);
    EXPECT_EQ(s.FilePath, back.FilePath);
    EXPECT_EQ(-5, back.WinMinX);
    EXPECT_EQ(0xC0A80001u, back.VeltIp);
}

}  // namespace
}  // namespace velt
