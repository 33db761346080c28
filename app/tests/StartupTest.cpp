/*
 * Checks the settings a start uses with and without stored values, and what an exit writes back.
 * The second test changes settings, stops the application, edits the INI file through QSettings,
 * starts again and compares, then stops once more to see what survived.
 */
#include <QSettings>

#include "AppFixture.h"
#include "settings/ProgramTitle.h"

namespace velt::apptest {
namespace {

using StartupTest = AppFixture;

TEST_F(StartupTest, FirstStartWithoutSettings) {
    const StartupSettings& s = App().Settings();
    EXPECT_EQ(QRect(20, 20, 460, 430), Frame().geometry());
    EXPECT_EQ(0u, s.VeltIp);
    EXPECT_EQ(InProgramDir("VeltAbRioAdptAlias.csv"), s.ExportFile);
    EXPECT_EQ(InProgramDir("ExportedVeltAbRioScan.VeltAbRioScan"), s.ScanExportFile);
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - Untitled"), Frame().windowTitle());
    ASSERT_EQ(1, View().topLevelItemCount());
    EXPECT_EQ(QStringLiteral("RIO Config - [] - Auto Baud - InpTags:1 OutTags:1"),
              View().topLevelItem(0)->text(0));
}

TEST_F(StartupTest, SettingsWrittenAtExitAreReadAtTheNextStart) {
    App().Settings().VeltIp = 0xC0A8010Au;  // 192.168.1.10: above the signed 32-bit range
    App().Settings().ExportFile = "/plant/aliases.csv";
    Frame().setGeometry(100, 120, 700, 500);
    // Maximized after the normal geometry is set: the rectangle stored and restored must be the
    // normal one.
    Frame().showMaximized();
    Stop();
    {
        // The inner scope matters: QSettings writes pending changes when destroyed, which must
        // happen before Start() reads the file.
        QSettings stored(SettingsFile(), QSettings::IniFormat);
        EXPECT_EQ(100, stored.value(QStringLiteral("Settings/WinMinX")).toInt());
        // Top plus height, 120 + 500 = 620, one more than QRect::bottom() would give.
        EXPECT_EQ(620, stored.value(QStringLiteral("Settings/WinMaxY")).toInt());
        stored.setValue(QStringLiteral("Settings/FilePath"), QStringLiteral("kept as it is"));
        // A stored but empty path must fall back to the default file in the program's folder.
        stored.setValue(QStringLiteral("Settings/ScanExportFile"), QString());
    }
    Start();
    const StartupSettings& s = App().Settings();
    EXPECT_EQ(QRect(100, 120, 700, 500), Frame().geometry());
    EXPECT_EQ(0xC0A8010Au, s.VeltIp);
    EXPECT_EQ("/plant/aliases.csv", s.ExportFile);
    EXPECT_EQ(InProgramDir("ExportedVeltAbRioScan.VeltAbRioScan"), s.ScanExportFile);
    EXPECT_EQ("kept as it is", s.FilePath);
    Stop();
    QSettings stored(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(QStringLiteral("kept as it is"), stored.value(QStringLiteral("Settings/FilePath")).toString());
}

}  // namespace
}  // namespace velt::apptest
