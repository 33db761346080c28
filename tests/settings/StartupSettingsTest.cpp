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

}  // namespace
}  // namespace velt
