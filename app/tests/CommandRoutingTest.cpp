// Each command reaches its core operation: run through its action as the menus do, with the user's
// answers given by the test, and checked by its effect on the model, the window or the dialog it asks
// for.
#include <QDockWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <cstring>
#include <functional>

#include "AppFixture.h"
#include "ModalAnswer.h"
#include "dialogs/CAddRackDlg.h"
#include "dialogs/CExpDlg.h"
#include "dialogs/CExpMasDlg.h"
#include "dialogs/CVeltIP.h"
#include "help/HelpController.h"
#include "model/FindUnmapped.h"
#include "model/ItemTag.h"
#include "support/ModelSamples.h"

namespace velt::apptest {
namespace {

class CommandRoutingTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Doc().OpenFile(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"));
        Frame().show();
        // The dialogs' own views come elsewhere; here each records that it was asked for.
        Record<CAddRackDlg>("AddRack");
        Record<CVeltIP>("VeltIP");
        Record<CExpDlg>("ExpDlg");
        Record<CExpMasDlg>("ExpMasDlg");
    }

    template <typename State>
    void Record(const char* name) {
        Frame().DialogViews().Register<State>([this, name](State&, QWidget*, Host&) {
            dialogs_ << QString::fromLatin1(name);
            return false;
        });
    }

    QStringList dialogs_;
};

struct RouteCase {
    int Id;
    uint32_t SelItem;
    std::optional<QMessageBox::StandardButton> Answer;  // the answer to the box it asks, if any
    const char* Caption;                                // that box's caption
    const char* Dialog;                                 // the dialog it opens, if any
    std::function<bool(RioModel&)> Effect;              // true when the core operation ran
    // A change made by hand before the command, so that its Effect is not there already.
    std::function<void(RioModel&)> Before = nullptr;
};

TEST_F(CommandRoutingTest, EachModelCommandRunsItsCoreOperation) {
    const auto mapped = [](const RioModel& m) { return !FindUnmapped(m).has_value(); };
    const auto unmapped = [](const RioModel& m) { return FindUnmapped(m).has_value(); };
    const uint32_t rack0 = ItemTag(ItemKind::Rack, 0);
    const uint32_t rack3 = ItemTag(ItemKind::Rack, 3);
    const uint32_t qtr12 = ItemTag(ItemKind::PartialRack, 12);
    const uint32_t bt4 = ItemTag(ItemKind::ModuleSlot, 4);
    const auto yes = QMessageBox::Yes;
    // What Auto Map makes of the plant with every entry unmapped: the first free place for each.
    RioCfg firstFit{};
    const auto firstFitKept = [&firstFit](const RioModel& m) {
        firstFit = m.Cfg;
        return !FindUnmapped(m).has_value();
    };
    const auto isFirstFit = [&firstFit](RioModel& m) {
        return std::memcmp(&firstFit, &m.Cfg, sizeof firstFit) == 0;
    };
    // Rack 1's monitored inputs, moved or unmapped as the user may do in the map dialog.
    const auto moveRack1 = [](RioModel& m) {
        MapEntry& entry = m.Cfg.MonInpMapTbl[1];
        ASSERT_TRUE(entry.IsMapped());
        m.ClxInpUnmark(10, entry.Block, entry.Offset);
        ASSERT_TRUE(test::TryMap(m, entry, false, 10, 14, 200));
    };
    const auto unmapRack1 = [](RioModel& m) {
        MapEntry& entry = m.Cfg.MonInpMapTbl[1];
        ASSERT_TRUE(entry.IsMapped());
        m.ClxInpUnmark(10, entry.Block, entry.Offset);
        entry = MapEntry{kUnmapped, kUnmapped};
    };
    const std::vector<RouteCase> cases = {
        {Cmd::ClearAllMaps, 0, yes, "Clear ALL Mappings", nullptr, unmapped},
        {Cmd::AutoMap, 0, std::nullopt, nullptr, nullptr, firstFitKept},
        {Cmd::ClearAllMaps, 0, QMessageBox::No, "Clear ALL Mappings", nullptr, mapped},
        {Cmd::ReMapAll, 0, yes, "Remap All", nullptr, isFirstFit, moveRack1},
        {Cmd::AddRack, 0, std::nullopt, nullptr, "AddRack", nullptr},
        {Cmd::AddPartialRack, rack3, std::nullopt, nullptr, "AddRack", nullptr},
        {Cmd::ResizePartialRack, ItemTag(ItemKind::PartialRack, 4), std::nullopt, nullptr, "AddRack",
         nullptr},
        {Cmd::ClearRackMaps, rack0, yes, "Clear Rack Map", nullptr,
         [](RioModel& m) { return !m.Cfg.MonOutMapTbl[0].IsMapped(); }},
        {Cmd::ClearBtMap, bt4, yes, "Clear BT Module Map", nullptr,
         [](RioModel& m) { return !m.Cfg.BtwMapTbl[4].IsMapped() && m.BtMod(4).IsDefined(); }},
        {Cmd::DeleteBtModule, bt4, yes, "Delete BT Module", nullptr,
         [](RioModel& m) { return !m.BtMod(4).IsDefined(); }},
        {Cmd::DeletePartialRack, qtr12, yes, "Delete Partial Rack", nullptr,
         [](RioModel& m) { return m.Cfg.RackTbl[12] == 0; }},
        {Cmd::DeleteRacks, rack0, yes, "Delete Rack", nullptr,
         [](RioModel& m) { return m.Cfg.RackTbl[0] == 0 && m.RackGrpMask[0] == 0; }},
        {Cmd::SelectIp, 0, std::nullopt, nullptr, "VeltIP", nullptr},
        {Cmd::ExportScanner, 0, std::nullopt, nullptr, "ExpMasDlg", nullptr},
        {Cmd::AutoMap, 0, std::nullopt, nullptr, nullptr, mapped, unmapRack1},
        {Cmd::ExportAliases, 0, std::nullopt, nullptr, "ExpDlg", nullptr},
        // Never saved: the archive commands have no project folder to work in.
        {Cmd::FileNew, 0, QMessageBox::No, nullptr, nullptr,
         [](RioModel& m) { return m.Cfg.RackTbl[4] == 0 && m.Cfg.RackTbl[12] == 0; }},
        {Cmd::ArchiveTemplates, 0, QMessageBox::Ok, "Archive BT Templates", nullptr, nullptr},
        {Cmd::ArchiveCheck, 0, QMessageBox::Ok, "Archive Check", nullptr, nullptr},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << &c - cases.data() << ", command " << c.Id);
        dialogs_.clear();
        Model().SelItem = c.SelItem;
        if (c.Before) {
            c.Before(Model());
            ASSERT_FALSE(c.Effect(Model())) << "the change by hand left nothing for the command to do";
        }
        QString caption;
        auto answer = c.Answer ? ModalAnswer::Click(*c.Answer, nullptr, &caption) : nullptr;
        Trigger(c.Id);
        if (answer) {
            EXPECT_EQ(1, answer->Seen());
            if (c.Caption) {
                EXPECT_EQ(QString::fromLatin1(c.Caption), caption);
            }
        }
        EXPECT_EQ(c.Dialog ? QStringList{QString::fromLatin1(c.Dialog)} : QStringList{}, dialogs_);
        // The rows after this one work on its result: a command that did not do its part could make
        // them ask questions that nobody answers.
        if (c.Effect) {
            ASSERT_TRUE(c.Effect(Model()));
        }
    }
}

TEST_F(CommandRoutingTest, FileCommandsAskForAFileOrLeave) {
    for (int id : {Cmd::FileOpen, Cmd::FileSaveAs}) {
        auto answer = std::make_unique<ModalAnswer>([](QWidget* w) { w->close(); });
        Trigger(id);
        EXPECT_EQ(1, answer->Seen()) << id;
    }
    EXPECT_TRUE(Frame().isVisible());
    Trigger(Cmd::AppExit);
    EXPECT_FALSE(Frame().isVisible());
}

TEST_F(CommandRoutingTest, ViewCommandsShowAndHideWithCheckMarks) {
    QAction* toolbar = Frame().Actions().Action(Cmd::ViewToolbar);
    QAction* status = Frame().Actions().Action(Cmd::ViewStatusBar);
    QAction* blockMap = Frame().Actions().Action(Cmd::ViewBlockMap);
    EXPECT_TRUE(toolbar->isChecked());
    EXPECT_TRUE(status->isChecked());
    EXPECT_TRUE(Frame().BlockMapDock().isVisible());
    EXPECT_TRUE(blockMap->isChecked());
    Trigger(Cmd::ViewBlockMap);
    EXPECT_FALSE(Frame().BlockMapDock().isVisible());
    EXPECT_FALSE(blockMap->isChecked());
    Trigger(Cmd::ViewBlockMap);
    EXPECT_TRUE(Frame().BlockMapDock().isVisible());
    EXPECT_TRUE(blockMap->isChecked());
    Trigger(Cmd::ViewToolbar);
    EXPECT_FALSE(Frame().ToolBar().isVisible());
    EXPECT_FALSE(toolbar->isChecked());
    Trigger(Cmd::ViewStatusBar);
    EXPECT_FALSE(Frame().statusBar()->isVisible());
    EXPECT_FALSE(status->isChecked());
    Trigger(Cmd::ViewToolbar);
    Trigger(Cmd::ViewStatusBar);
    EXPECT_TRUE(Frame().ToolBar().isVisible());
    EXPECT_TRUE(Frame().statusBar()->isVisible());
    EXPECT_TRUE(toolbar->isChecked() && status->isChecked());
}

TEST_F(CommandRoutingTest, AboutAndHelpTopicsOpenTheirWindows) {
    auto about = std::make_unique<ModalAnswer>([](QWidget* w) { w->close(); });
    Trigger(Cmd::AppAbout);
    EXPECT_EQ(1, about->Seen());
    Trigger(Cmd::HelpTopics);
    HelpWindow* help = Frame().Help().Window();
    ASSERT_NE(nullptr, help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(QStringLiteral("index.html"), help->CurrentTopic());
}

TEST_F(CommandRoutingTest, StatusBarShowsPromptsAndTheIdleText) {
    QStatusBar* bar = Frame().statusBar();
    EXPECT_EQ(CMainFrame::IdleStatusText(), bar->currentMessage());
    QAction* download = Frame().Actions().Action(Cmd::Download);
    QMenu* configure = Frame().menuBar()->actions()[1]->menu();
    configure->popup(Frame().mapToGlobal(QPoint(10, 10)));
    configure->setActiveAction(download);
    EXPECT_EQ(QStringLiteral("Download Configuration to VELT-AB-RIO Module"), bar->currentMessage());
    configure->hide();
    QWidget* button = Frame().ToolBar().widgetForAction(download);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(QStringLiteral("Download Config To Module"), button->toolTip());
    EXPECT_EQ(QStringLiteral("Download Configuration to VELT-AB-RIO Module"), button->statusTip());
    bar->clearMessage();
    EXPECT_EQ(CMainFrame::IdleStatusText(), bar->currentMessage());
    // The lock panes are there; off the X server their state is unknown and they stay greyed.
    for (const char* name : {"paneCAP", "paneNUM", "paneSCRL"}) {
        auto* pane = bar->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(nullptr, pane) << name;
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            EXPECT_FALSE(pane->isEnabled());
        }
    }
}

}  // namespace
}  // namespace velt::apptest
