// The main window's layout: at first start the tree is the larger part and every menu of the menu bar
// shows; the dock layout survives a restart; a layout left by a larger window fits a smaller one; a
// damaged stored layout gives the first-start one; the eight values of "Settings" stay as they were.
#include <QCoreApplication>
#include <QDockWidget>
#include <QLayout>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>
#include <functional>

#include "AppFixture.h"
#include "CommandTable.h"
#include "WindowWait.h"

namespace velt::apptest {
namespace {

class WindowLayoutTest : public AppFixture {
  protected:
    QDockWidget& Dock() { return Frame().BlockMapDock(); }

    // Shows the window as start-up does; its layout is settled once the system has shown it and the
    // work that showing posted has run.
    void Show() {
        Frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Frame(), kWindowWaitMs));
        QCoreApplication::processEvents();
    }

    // As the user drags the separator between the tree and the dock.
    void ResizeDock(int extent, Qt::Orientation axis = Qt::Vertical) {
        Frame().resizeDocks({&Dock()}, {extent}, axis);
        Frame().layout()->activate();
    }

    // The window closed and the program ended, then started again on the same settings.
    void Restart() {
        Stop();
        Start();
        Show();
    }

    // The space the tree and a dock below it share.
    int Space() { return View().height() + Dock().height(); }
};

TEST_F(WindowLayoutTest, AtFirstStartTheTreeIsAtLeastTwiceAsTallAsTheDock) {
    Show();
    EXPECT_EQ(QSize(460, 430), Frame().size());
    ASSERT_TRUE(Dock().isVisible());
    EXPECT_EQ(Qt::BottomDockWidgetArea, Frame().dockWidgetArea(&Dock()));
    EXPECT_GE(View().height(), 2 * Dock().height())
        << "tree " << View().height() << ", dock " << Dock().height();
    // Still a useful part of the map: more than the dock's title.
    EXPECT_GE(Dock().widget()->height(), 60);
}

TEST_F(WindowLayoutTest, EveryMenuShowsAtTheFirstStartWidth) {
    // Wine draws menus with a substitute font of its own, wider than the one the first-start width was
    // laid out with (its menu bar needs about 490 pixels).
    if (qEnvironmentVariableIsSet("VELT_UNDER_WINE"))
        GTEST_SKIP() << "under Wine the menu font is Wine's substitute, wider than the system's own";
    Show();
    QMenuBar* bar = Frame().menuBar();
    ASSERT_EQ(460, bar->width());
    for (QAction* menu : bar->actions()) {
        SCOPED_TRACE(menu->text().toStdString());
        EXPECT_LT(bar->actionGeometry(menu).right(), bar->width());
    }
    // No overflow arrow.
    for (const QToolButton* button : bar->findChildren<QToolButton*>()) EXPECT_FALSE(button->isVisible());
}

struct DockShape {
    bool Hidden = false;
    bool Floating = false;
    Qt::DockWidgetArea Area = Qt::NoDockWidgetArea;
    int Extent = 0;  // docked: the height below the tree, the width at a side
    bool ToolbarHidden = false;

    bool operator==(const DockShape&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DockShape& s) {
    return out << "hidden " << s.Hidden << " floating " << s.Floating << " area " << s.Area << " extent "
               << s.Extent << " toolbar hidden " << s.ToolbarHidden;
}

DockShape ShapeOf(CMainFrame& frame) {
    QDockWidget& dock = frame.BlockMapDock();
    DockShape s;
    s.Hidden = dock.isHidden();
    s.Floating = dock.isFloating();
    s.Area = frame.dockWidgetArea(&dock);
    if (!s.Hidden && !s.Floating)
        s.Extent = s.Area == Qt::BottomDockWidgetArea || s.Area == Qt::TopDockWidgetArea ? dock.height()
                                                                                         : dock.width();
    s.ToolbarHidden = frame.ToolBar().isHidden();
    return s;
}

struct LayoutCase {
    const char* What;
    std::function<void()> Change;
};

TEST_F(WindowLayoutTest, TheDockLayoutSurvivesARestart) {
    const LayoutCase cases[] = {
        {"the dock made taller than the tree", [this] { ResizeDock(210); }},
        {"the dock made short", [this] { ResizeDock(90); }},
        {"the dock hidden", [this] { Trigger(Cmd::ViewBlockMap); }},
        {"the dock docked at the left",
         [this] {
             Frame().addDockWidget(Qt::LeftDockWidgetArea, &Dock());
             ResizeDock(180, Qt::Horizontal);
         }},
        {"the dock floating",
         [this] {
             Dock().setFloating(true);
             Dock().setGeometry(60, 80, 300, 200);
         }},
        {"the toolbar hidden", [this] { Trigger(Cmd::ViewToolbar); }},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.What);
        Show();
        c.Change();
        const DockShape before = ShapeOf(Frame());
        const QRect floating = Dock().geometry();
        Restart();
        EXPECT_EQ(before, ShapeOf(Frame()));
        if (before.Floating) {
            EXPECT_EQ(floating, Dock().geometry());
        }
        // The View menu's check marks follow what shows.
        EXPECT_EQ(!before.Hidden, Frame().Actions().Action(Cmd::ViewBlockMap)->isChecked());
        EXPECT_EQ(!before.ToolbarHidden, Frame().Actions().Action(Cmd::ViewToolbar)->isChecked());
        // The next case starts again from a first start.
        Stop();
        ASSERT_TRUE(QFile::remove(SettingsFile()));
        Start();
    }
}

TEST_F(WindowLayoutTest, ALayoutLeftByALargerWindowFitsTheSmallerOne) {
    // Closed maximised with a tall dock: the next start has the restored rectangle, which is smaller.
    Show();
    Frame().showMaximized();
    // The maximised size comes back from the window system as an event of its own.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Space() > 600; }, kWindowWaitMs)) << "space " << Space();
    QCoreApplication::processEvents();
    ResizeDock(Space() - 250);
    Restart();
    ASSERT_EQ(QSize(460, 430), Frame().size());
    ASSERT_TRUE(Dock().isVisible());
    // The dock gave way: half the space, no longer the tree's least height beside a dock that fills
    // the rest. Still taller than at a first start, as the user had it.
    EXPECT_LE(Dock().height(), Space() / 2 + 1) << "space " << Space();
    EXPECT_GE(Dock().height(), Space() / 3) << "space " << Space();
}

TEST_F(WindowLayoutTest, ADamagedStoredLayoutGivesTheFirstStartLayout) {
    Stop();
    {
        QSettings stored(SettingsFile(), QSettings::IniFormat);
        stored.setValue(QStringLiteral("Window Layout/State"), QByteArray("\x00\x00\x00\xff garbage", 13));
        stored.setValue(QStringLiteral("Window Layout/DockExtent"), 5000);
        stored.setValue(QStringLiteral("Window Layout/TreeExtent"), -3);
    }
    Start();
    Show();
    ASSERT_TRUE(Dock().isVisible());
    EXPECT_GE(View().height(), 2 * Dock().height());
    EXPECT_TRUE(Frame().ToolBar().isVisible());
}

TEST_F(WindowLayoutTest, TheLayoutHasItsOwnGroupBesideTheEightSettings) {
    Show();
    ResizeDock(150);
    Stop();
    QSettings stored(SettingsFile(), QSettings::IniFormat);
    stored.beginGroup(QStringLiteral("Settings"));
    QStringList keys = stored.childKeys();
    keys.sort();
    EXPECT_EQ(
        QStringList({QStringLiteral("ExportFile"), QStringLiteral("FilePath"),
                     QStringLiteral("ScanExportFile"), QStringLiteral("VeltIp"), QStringLiteral("WinMaxX"),
                     QStringLiteral("WinMaxY"), QStringLiteral("WinMinX"), QStringLiteral("WinMinY")}),
        keys);
    stored.endGroup();
    stored.beginGroup(QStringLiteral("Window Layout"));
    EXPECT_EQ(QMetaType::QByteArray, stored.value(QStringLiteral("State")).typeId());
    EXPECT_FALSE(stored.value(QStringLiteral("State")).toByteArray().isEmpty());
    EXPECT_EQ(150, stored.value(QStringLiteral("DockExtent")).toInt());
    EXPECT_GT(stored.value(QStringLiteral("TreeExtent")).toInt(), 150);
}

}  // namespace
}  // namespace velt::apptest
