// The program's settings in the store of this user, where the system keeps them (an INI file under the
// test's home folder on Linux, the registry of the build's Wine prefix on Windows): the values at their
// names and types, what a start makes of values of the wrong type or too long, and a whole run. The cases
// share that one store, so ctest runs this program as one test; each case starts from an empty store.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <functional>

#include "AppSettings.h"
#include "CIoView.h"
#include "CMainFrame.h"
#include "CMyVeltAbRioCfgAdptApp.h"
#include "QtText.h"
#include "SystemStore.h"
#include "plant/PlantWindow.h"
#include "plant/PlantWindows.h"
#include "settings/StartupSettings.h"

namespace velt::apptest {
namespace {

// Made on use, not before main, where a failed allocation could not be caught.
QStringList Numbers() {
    return {QStringLiteral("WinMinX"), QStringLiteral("WinMinY"), QStringLiteral("WinMaxX"),
            QStringLiteral("WinMaxY"), QStringLiteral("VeltIp")};
}
QStringList Texts() {
    return {QStringLiteral("ExportFile"), QStringLiteral("ScanExportFile"), QStringLiteral("FilePath")};
}

class UserSettingsStore : public ::testing::Test {
  protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static void Clear() {
        const auto store = OpenSystemStore();
        store->clear();
        store->sync();
    }

    // Every value of "Settings" is there, as a number or a text where the store keeps types, and
    // nothing else is.
    static void ExpectSettingsTyped(QSettings& store) {
        store.beginGroup(QStringLiteral("Settings"));
        QStringList names = store.childKeys();
        names.sort();
        QStringList wanted = Numbers() + Texts();
        wanted.sort();
        EXPECT_EQ(wanted, names);
        if (const auto numberType = StoredNumberType()) {
            for (const QString& n : Numbers())
                EXPECT_EQ(*numberType, store.value(n).typeId()) << n.toStdString();
            for (const QString& n : Texts())
                EXPECT_EQ(QMetaType::QString, store.value(n).typeId()) << n.toStdString();
        }
        store.endGroup();
    }
};

TEST_F(UserSettingsStore, ValuesAreStoredAtTheirNamesAsNumbersAndTexts) {
    StoredSettings v;
    v.WinMinX = -8;
    v.WinMinY = 12;
    v.WinMaxX = 1900;
    v.WinMaxY = 1000;
    v.VeltIp = 0xC0A8010Au;  // 192.168.1.10: above the signed 32-bit range
    v.ExportFile = "Plant\\Linie 3 J\xC3\xBCrgen.csv";
    v.ScanExportFile = "";
    v.FilePath = "kept";
    {
        AppSettings settings;
        settings.Save(v);
        settings.SaveRecentFiles({"one.VeltAbRioAdpt", "two.VeltAbRioAdpt"});
    }
    const auto store = OpenSystemStore();
    QStringList groups = store->childGroups();
    groups.sort();
    EXPECT_EQ(QStringList({QStringLiteral("Recent File List"), QStringLiteral("Settings")}), groups);
    ExpectSettingsTyped(*store);
    EXPECT_EQ(-8, store->value(QStringLiteral("Settings/WinMinX")).toInt());
    EXPECT_EQ(1000, store->value(QStringLiteral("Settings/WinMaxY")).toInt());
    EXPECT_EQ(0xC0A8010Au,
              static_cast<uint32_t>(store->value(QStringLiteral("Settings/VeltIp")).toLongLong()));
    EXPECT_EQ(QStringLiteral("Plant\\Linie 3 J\u00FCrgen.csv"),
              store->value(QStringLiteral("Settings/ExportFile")));
    EXPECT_EQ(QString(), store->value(QStringLiteral("Settings/ScanExportFile")).toString());
    store->beginGroup(QStringLiteral("Recent File List"));
    EXPECT_EQ(QStringList({QStringLiteral("File1"), QStringLiteral("File2")}), store->childKeys());
    EXPECT_EQ(QStringLiteral("two.VeltAbRioAdpt"), store->value(QStringLiteral("File2")).toString());
    store->endGroup();

    // Read back by the next start as they were.
    const StoredSettings back = AppSettings().Load();
    EXPECT_EQ(v.WinMinX, back.WinMinX);
    EXPECT_EQ(v.VeltIp, back.VeltIp);
    EXPECT_EQ(v.ExportFile, back.ExportFile);
    EXPECT_EQ(std::vector<std::string>({"one.VeltAbRioAdpt", "two.VeltAbRioAdpt"}),
              AppSettings().LoadRecentFiles());
}

// A value that another program or an older version left: a text where a number belongs is missing
// (its default), a number where a text belongs is that number's text, a text longer than its width is
// cut. Exit then writes every value back with its own type.
TEST_F(UserSettingsStore, WrongTypesAndOverlongTextsAreTakenAsEveryStartTakesThem) {
    struct Case {
        const char* Name;
        QVariant Stored;
        std::function<void(const StartupSettings&)> Expect;
    };
    const Case cases[] = {
        {"WinMinX", QStringLiteral("left"), [](const StartupSettings& s) { EXPECT_EQ(20, s.WinMinX); }},
        {"WinMaxY", QString(), [](const StartupSettings& s) { EXPECT_EQ(450, s.WinMaxY); }},
        {"VeltIp", QStringLiteral("10.1.2.3"), [](const StartupSettings& s) { EXPECT_EQ(0u, s.VeltIp); }},
        {"ExportFile", 7, [](const StartupSettings& s) { EXPECT_EQ("7", s.ExportFile); }},
        {"ScanExportFile", QString(300, QLatin1Char('s')),
         [](const StartupSettings& s) { EXPECT_EQ(std::string(kExportFileWidth, 's'), s.ScanExportFile); }},
        {"FilePath", QString(250, QLatin1Char('f')),
         [](const StartupSettings& s) { EXPECT_EQ(std::string(kFilePathWidth, 'f'), s.FilePath); }},
    };
    {
        const auto store = OpenSystemStore();
        for (const Case& c : cases)
            store->setValue(QStringLiteral("Settings/") + QLatin1String(c.Name), c.Stored);
    }
    AppSettings settings;
    const StartupSettings s = SettingsAtStartup("prog", settings.Load());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Expect(s);
    }
    settings.Save(SettingsToStore(s));
    const auto store = OpenSystemStore();
    ExpectSettingsTyped(*store);
    EXPECT_EQ(20, store->value(QStringLiteral("Settings/WinMinX")).toInt());
    EXPECT_EQ(static_cast<qsizetype>(kFilePathWidth),
              store->value(QStringLiteral("Settings/FilePath")).toString().size());
}

int TreeItemCount(CIoView& view) {
    int n = 0;
    for (QTreeWidgetItemIterator it(&view); *it; ++it) ++n;
    return n;
}

// A first start reads the defaults from the empty store; a file named on the command line (a name with a
// blank and a letter outside ASCII, as a double-click passes it) is shown; exit leaves the settings and
// the recent file, in the system's form of the path, in the store.
TEST_F(UserSettingsStore, FirstStartAFileFromTheCommandLineAndExit) {
    const QString programDir = QDir::toNativeSeparators(QStringLiteral(VELT_SOURCE_DIR));
    const QString sep = QDir::separator();
    QTemporaryDir dir;
    const QString file =
        QDir::toNativeSeparators(dir.filePath(QStringLiteral("Linie 3 J\u00FCrgen.VeltAbRioAdpt")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELT_SOURCE_DIR "/examples/large-plant.VeltAbRioAdpt"), file));

    auto app = std::make_unique<CMyVeltAbRioCfgAdptApp>(programDir, std::make_unique<AppSettings>());
    ASSERT_TRUE(app->InitInstance(false));
    CMainFrame& frame = *app->MainFrame();
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - Untitled"), frame.windowTitle());
    EXPECT_EQ(QRect(20, 20, 460, 430), frame.geometry());
    EXPECT_EQ(0u, app->Settings().VeltIp);
    EXPECT_EQ(programDir + sep + QStringLiteral("VeltAbRioAdptAlias.csv"), ToQt(app->Settings().ExportFile));
    EXPECT_EQ(programDir + sep + QStringLiteral("ExportedVeltAbRioScan.VeltAbRioScan"),
              ToQt(app->Settings().ScanExportFile));

    app->OpenCommandLine({QStringLiteral("VeltAbRioCfgAdpt"), file});
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - Linie 3 J\u00FCrgen.VeltAbRioAdpt"),
              frame.windowTitle());
    // The root, 40 racks, 43 partial racks and 584 module slots of the large example.
    EXPECT_EQ(668, TreeItemCount(frame.View()));

    frame.close();
    app->ExitInstance();
    app.reset();
    const auto store = OpenSystemStore();
    ExpectSettingsTyped(*store);
    EXPECT_EQ(20, store->value(QStringLiteral("Settings/WinMinY")).toInt());
    EXPECT_EQ(450, store->value(QStringLiteral("Settings/WinMaxY")).toInt());
    EXPECT_EQ(0, store->value(QStringLiteral("Settings/VeltIp")).toInt());
    EXPECT_EQ(programDir + sep + QStringLiteral("VeltAbRioAdptAlias.csv"),
              store->value(QStringLiteral("Settings/ExportFile")).toString());
    EXPECT_EQ(file, store->value(QStringLiteral("Recent File List/File1")).toString());
}

// The Plant window's inventories in a group of their own, each with its size and stale days; the next
// start lists the inventory in the Plant menu and opens its window as it was left. The program's other
// groups are as before.
TEST_F(UserSettingsStore, EachInventoryKeepsItsWindowInAGroupOfItsOwn) {
    const QString programDir = QDir::toNativeSeparators(QStringLiteral(VELT_SOURCE_DIR));
    QTemporaryDir dir;
    const QString inventory =
        QDir::toNativeSeparators(dir.filePath(QStringLiteral("Anlage J\u00FCrgen.csv")));
    {
        QFile file(inventory);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("name,address,file,tags\r\nPRESS-1,10.0.0.1,,\r\n");
    }
    {
        auto app = std::make_unique<CMyVeltAbRioCfgAdptApp>(programDir, std::make_unique<AppSettings>());
        ASSERT_TRUE(app->InitInstance(false));
        PlantWindow* window = app->Plant().Open(inventory);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(window, app->Plant().Open(inventory)) << "one window per inventory";
        window->resize(900, 500);
        window->close();
        app->MainFrame()->close();
        app->ExitInstance();
    }
    const auto store = OpenSystemStore();
    QStringList groups = store->childGroups();
    groups.sort();
    EXPECT_EQ(QStringList({QStringLiteral("Plant Inventories"), QStringLiteral("Settings")}), groups);
    EXPECT_EQ(inventory, store->value(QStringLiteral("Plant Inventories/1/Path")).toString());
    EXPECT_EQ(900, store->value(QStringLiteral("Plant Inventories/1/Width")).toInt());
    EXPECT_EQ(7, store->value(QStringLiteral("Plant Inventories/1/StaleDays")).toInt());
    ExpectSettingsTyped(*store);

    auto app = std::make_unique<CMyVeltAbRioCfgAdptApp>(programDir, std::make_unique<AppSettings>());
    ASSERT_TRUE(app->InitInstance(false));
    const QList<QAction*> entries = app->MainFrame()->PlantMenu()->actions();
    ASSERT_EQ(5, entries.size());
    EXPECT_EQ(QStringLiteral("&1 ") + inventory, entries[4]->text());
    app->OpenCommandLine({QStringLiteral("VeltAbRioCfgAdpt"), QStringLiteral("--plant")});
    PlantWindow* window = app->Plant().WindowOf(inventory);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(QSize(900, 500), window->size());
    window->close();
    app->MainFrame()->close();
    app->ExitInstance();
}

}  // namespace
}  // namespace velt::apptest
