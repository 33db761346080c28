#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <QTreeWidget>

#include "AppFixture.h"
#include "CompareWindow.h"
#include "ModalAnswer.h"
#include "QtText.h"
#include "module/ModuleCommands.h"
#include "plant/HistoryDialog.h"
#include "plant/PlantFixture.h"
#include "plant/PlantHooks.h"
#include "plant/PlantWindow.h"
#include "plant/RunBy.h"
#include "plant/ScheduleDialog.h"
#include "platform/FaultSeams.h"
#include "support/ScriptedHost.h"
#include "support/StandInProgram.h"

namespace velt::apptest {
namespace {

using Lines = std::vector<std::string>;

class PlantWindowThreads : public test::PlantFixture {
  protected:
    PlantWindow* Open() {
        const QString templates = QString::fromStdString(std::string(VELT_SOURCE_DIR) + "/Templates");
        InventoryPlace place;
        place.Path = inventoryPath;
        window_ = OpenPlantWindow(place, templates);
        return window_;
    }
    void TearDown() override { delete window_; }
    // The State column as the view shows it, top to bottom.
    Lines Shown(int column) {
        auto* view = window_->findChild<QTableView*>(QStringLiteral("plantTable"));
        Lines cells;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            cells.push_back(FromQt(view->model()->index(r, column).data().toString()));
        return cells;
    }
    std::string Summary() { return FromQt(window_->findChild<QLabel*>(QStringLiteral("summary"))->text()); }
    bool WaitForRunEnd() {
        return QTest::qWaitFor([&] { return !window_->Running(); }, 20000);
    }

    std::unique_ptr<RioModel> approved = test::ExamplePlant();
    PlantWindow* window_ = nullptr;
};

// The window opens from the files alone, then "Check All" fills the rows off the window's thread; the
// summary is plant check's, and the check log in the backup folder beside the inventory has a line each.
TEST_F(PlantWindowThreads, CheckAllFillsTheRows) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddModule("SAME", *approved);
    AddModule("CHANGED", *changed);
    AddModule("SCANNER", *approved).State.Identity.ProductCode = kProductScanner;
    Start();
    ASSERT_NE(nullptr, Open());
    const int state = 4;
    EXPECT_EQ(Lines(3, "not checked"), Shown(state));
    EXPECT_EQ("3 modules: none checked yet", Summary());
    EXPECT_TRUE(Commands(0).empty());  // opening reads no module

    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("checkAll")), Qt::LeftButton);
    EXPECT_TRUE(window_->Running());
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ((Lines{"same", "differs", "not an adapter"}), Shown(state));
    EXPECT_EQ("3 modules: 1 same, 1 differs, 1 not checked", Summary());
    EXPECT_EQ(4u, test::ReadLines(dir.File("backups/check-log.csv")).size());

    // The filter, by text; a reopened window knows the states from the check log.
    window_->findChild<QLineEdit*>(QStringLiteral("filterText"))->setText(QStringLiteral("chan"));
    EXPECT_EQ((Lines{"differs"}), Shown(state));
    delete window_;
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ((Lines{"same", "differs", "not an adapter"}), Shown(state));
    EXPECT_EQ("3 modules: 1 same, 1 differs, 1 not checked", Summary());
}

// A module taken out with '#' is named in the window's notes; the other rows are there.
TEST_F(PlantWindowThreads, ACommentedOutModuleIsNamedInTheNotes) {
    AddModule("PRESS-1", *approved);
    Start({}, "#OLD-PRESS,10.0.0.99,,\r\n");
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(Lines{"not checked"}, Shown(4));
    const auto* notes = window_->findChild<QLabel*>(QStringLiteral("notes"));
    ASSERT_NE(nullptr, notes);
    EXPECT_FALSE(notes->isHidden());
    EXPECT_TRUE(notes->text().contains(QStringLiteral("\"#OLD-PRESS\" at 10.0.0.99 is commented out")))
        << FromQt(notes->text());
}

// Open Approved File of a file the inventory names but that is not there says so, and makes no file:
// an empty approved file would restore as an empty configuration.
TEST_F(PlantWindowThreads, AMissingApprovedFileIsSaidAndNotMade) {
    AddModule("PRESS-1", *approved);
    Start({"gone.VeltAbRioAdpt"});
    ASSERT_NE(nullptr, Open());
    test::ScriptedHost host;
    window_->SetHost(host);
    int opened = 0;
    QObject::connect(window_, &PlantWindow::OpenConfiguration, [&](const QString&, bool) { ++opened; });
    host.Expect("Open Approved File", MsgAnswer::No);
    window_->OpenApprovedFile(0);
    ASSERT_TRUE(host.Done());
    EXPECT_EQ(0u, host.asked[0].Text.find("the approved file of 'PRESS-1' is missing: "))
        << host.asked[0].Text;
    EXPECT_EQ(0, opened);
    EXPECT_FALSE(std::filesystem::exists(dir.File("gone.VeltAbRioAdpt")));

    // Yes: the file chosen instead is opened.
    host.Expect("Open Approved File", MsgAnswer::Yes);
    host.SetOpenPath(dir.File(test::kApprovedFile));
    window_->OpenApprovedFile(0);
    EXPECT_EQ(1, opened);
}

// Cancel while a module is silent: the connections close, the rows done keep their result (the
// module after the silent one was checked beside it), the rest say "stopped".
TEST_F(PlantWindowThreads, CancelStopsTheRun) {
    AddModule("FIRST", *approved);
    AddSilentModule("SILENT", *approved);
    AddModule("LAST", *approved);
    Start();
    ASSERT_NE(nullptr, Open());
    window_->CheckAll();
    // The module after the silent one shows its result while the silent one is still waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(4) == Lines{"same", "not checked", "same"}; }, 20000));
    EXPECT_TRUE(window_->Running());
    window_->Cancel();
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ((Lines{"same", "stopped", "same"}), Shown(4));
    EXPECT_EQ("3 modules: 2 same, 1 not checked yet", Summary());
}

// A new user's round: back up, check, see the differences, restore the approved file to the changed
// module (the question names it, its address and the difference), see it turn "same", back it up again
// and compare its versions in the history.
TEST_F(PlantWindowThreads, BackUpCheckRestoreAndTheHistory) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddModule("SAME", *approved);
    AddModule("CHANGED", *changed);
    Start();
    ASSERT_NE(nullptr, Open());
    test::ScriptedHost host;
    window_->SetHost(host);
    std::vector<std::pair<std::string, bool>> opened;
    QObject::connect(window_, &PlantWindow::OpenConfiguration,
                     [&](const QString& path, bool copy) { opened.emplace_back(FromQt(path), copy); });
    const int state = 4;
    const int lastBackup = 6;
    EXPECT_EQ(Lines(2, "none"), Shown(lastBackup));

    window_->BackUpAll();
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();
    for (const std::string& cell : Shown(lastBackup)) EXPECT_TRUE(cell.ends_with(" UTC")) << cell;
    EXPECT_EQ(Lines(2, "not checked"), Shown(state)) << "a backup is no check";
    EXPECT_TRUE(std::filesystem::exists(dir.File("backups/CHANGED.VeltAbRioAdpt")));

    window_->CheckAll();
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ((Lines{"same", "differs"}), Shown(state));
    window_->ShowDifferences(1);
    auto* differences = window_->findChild<CompareWindow*>();
    ASSERT_NE(nullptr, differences);
    EXPECT_EQ(QStringLiteral("1 difference"),
              differences->findChild<QLabel*>(QStringLiteral("count"))->text());
    delete differences;
    window_->OpenApprovedFile(0);
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(dir.File(test::kApprovedFile), opened[0].first);
    EXPECT_FALSE(opened[0].second);

    host.Expect("Restore", MsgAnswer::Yes);
    host.Expect("Restore", MsgAnswer::Ok);
    window_->RestoreApproved(1);
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();
    ASSERT_TRUE(host.Done());
    EXPECT_EQ(0u, host.asked[0].Text.find("Write the approved file to 'CHANGED' at " +
                                          Load().Modules[1].AddressText() +
                                          "? Its configuration is replaced (1 difference).\n\n"))
        << host.asked[0].Text;
    EXPECT_NE(std::string::npos, host.asked[0].Text.find("  Baud: "));
    EXPECT_TRUE(host.asked[0].BeforeWriting) << "Enter on the restore's question must not write";
    EXPECT_EQ(0u, host.asked[1].Text.find("CHANGED: restored the approved file")) << host.asked[1].Text;
    // The row's tooltip names who restored it: the user of this window on this computer.
    const QString by = ShownText(velt::RunByText(velt::ThisRunBy()));
    const QString tip = window_->View().model()->index(1, 0).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(QStringLiteral("\nRestored ")) &&
                tip.contains(QStringLiteral(" by ") + by + QLatin1Char(':')))
        << tip.toStdString();
    const auto first = Commands(0);
    EXPECT_EQ(first.end(), std::find(first.begin(), first.end(), "WriteRioCfg"))
        << "the other module is never written";

    window_->View().selectRow(1);
    window_->CheckSelected();
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ((Lines{"same", "same"}), Shown(state));
    window_->BackUpSelected();
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();

    // The current backup (the approved file now), what the restore kept, what the backup replaced.
    window_->ShowHistory(1);
    auto* history = window_->findChild<HistoryDialog*>();
    ASSERT_NE(nullptr, history);
    QTreeWidget& list = history->List();
    ASSERT_EQ(3, list.topLevelItemCount());
    EXPECT_EQ(QStringLiteral("current backup"), list.topLevelItem(0)->text(0));
    EXPECT_EQ(QStringLiteral("1"), list.topLevelItem(0)->text(2));
    EXPECT_EQ(QStringLiteral("0"), list.topLevelItem(1)->text(2));
    // Each version names who ran the backup or the restore that kept it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(by, list.topLevelItem(i)->text(3)) << i;
    list.topLevelItem(0)->setSelected(true);
    list.topLevelItem(1)->setSelected(true);
    history->CompareSelected();
    auto* versions = history->findChild<CompareWindow*>();
    ASSERT_NE(nullptr, versions);
    EXPECT_EQ(QStringLiteral("1 difference"), versions->findChild<QLabel*>(QStringLiteral("count"))->text());
    list.topLevelItem(0)->setSelected(false);
    history->findChild<QPushButton*>(QStringLiteral("openCopy"))->click();
    ASSERT_EQ(2u, opened.size());
    EXPECT_TRUE(opened[1].second) << "a version opens as a copy";
    EXPECT_NE(std::string::npos, opened[1].first.find("history"));
}

// The History dialog stays with its module: after the inventory is edited under it (a row above
// removed, so the module moves up), its Restore writes that module and no other; after the module's
// address changed, it says so and writes nothing.
TEST_F(PlantWindowThreads, TheHistoryStaysWithItsModuleWhenTheInventoryChanges) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddModule("FIRST", *approved);
    AddModule("SECOND", *changed);
    const std::string inventory = test::ReadWholeFile(Start());
    ASSERT_NE(nullptr, Open());
    test::ScriptedHost host;
    window_->SetHost(host);
    const auto writes = [this](size_t module) {
        const auto c = Commands(module);
        return std::count(c.begin(), c.end(), "WriteRioCfg");
    };
    window_->BackUpAll();
    ASSERT_TRUE(WaitForRunEnd());
    host.Expect("Restore", MsgAnswer::Yes);
    host.Expect("Restore", MsgAnswer::Ok);
    window_->RestoreApproved(1);  // SECOND holds the approved file; its backup is the changed one
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();
    const auto firstRestore = writes(1);
    ASSERT_LT(0, firstRestore);

    window_->ShowHistory(1);
    auto* history = window_->findChild<HistoryDialog*>();
    ASSERT_NE(nullptr, history);
    ASSERT_EQ(QStringLiteral("current backup"), history->List().topLevelItem(0)->text(0));
    history->List().topLevelItem(0)->setSelected(true);
    auto* restore = history->findChild<QPushButton*>(QStringLiteral("restore"));

    const std::string second = inventory.substr(inventory.find("SECOND"));
    test::WriteWholeFile(inventoryPath, "name,address,file,tags\r\n" + second);
    window_->ReloadInventory();
    ASSERT_EQ(1u, window_->Table().Size());
    host.Expect("Restore", MsgAnswer::Yes);
    host.Expect("Restore", MsgAnswer::Ok);
    restore->click();
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();
    ASSERT_TRUE(host.Done());
    EXPECT_EQ(0u, host.asked[2].Text.find("Write the current backup to 'SECOND'")) << host.asked[2].Text;
    const auto secondRestore = writes(1);
    EXPECT_LT(firstRestore, secondRestore);
    EXPECT_EQ(0, writes(0)) << "the module now on the history's old row is never written";

    // SECOND given FIRST's address: for the history, another module.
    const size_t first = inventory.find("FIRST,") + 6;
    const std::string firstAddress = inventory.substr(first, inventory.find(',', first) - first);
    test::WriteWholeFile(inventoryPath, "name,address,file,tags\r\nSECOND," + firstAddress + "," +
                                            test::kApprovedFile + ",\r\n");
    window_->ReloadInventory();
    host.Expect("Restore", MsgAnswer::Ok);
    restore->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(host.Done());
    EXPECT_FALSE(window_->Running());
    EXPECT_EQ(0u, host.asked.back().Text.find("The inventory no longer has the module \"SECOND\""))
        << host.asked.back().Text;
    EXPECT_EQ(secondRestore, writes(1));
    EXPECT_EQ(0, writes(0));
}

// The window closed while a restore waits for its question, on the screen or still to come: the
// question is answered No, nothing is written, the window goes once its worker has ended, no hang.
TEST_F(PlantWindowThreads, ClosingDuringARestoresQuestionAnswersNo) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddModule("SAME", *approved);
    AddModule("CHANGED", *changed);
    Start();
    const auto written = [this] {
        const auto c = Commands(1);
        return std::find(c.begin(), c.end(), "WriteRioCfg") != c.end();
    };

    // The question on the screen (the window's own message box) when the window is closed.
    QPointer<PlantWindow> window = Open();
    ASSERT_NE(nullptr, window);
    QString question;
    ModalAnswer closer([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) question = box->text();
        window->close();
    });
    window->RestoreApproved(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 20000));
    if (!window.isNull()) return;  // TearDown ends it
    window_ = nullptr;
    EXPECT_TRUE(question.startsWith(QStringLiteral("Write the approved file to 'CHANGED'")))
        << FromQt(question);
    EXPECT_EQ(1, closer.Seen());
    EXPECT_FALSE(written());

    // Closed before the worker asked: no question at all.
    window = Open();
    test::ScriptedHost host;
    window->SetHost(host);
    window->RestoreApproved(1);
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 20000));
    if (!window.isNull()) return;
    window_ = nullptr;
    EXPECT_TRUE(host.asked.empty()) << host.asked[0].Text;
    EXPECT_FALSE(written());
}

// Plant > Schedule... registers the dialog's schedule and the window's line shows it; the dialog opens
// again with it; Remove Schedule asks first (No is the default and removes nothing), then removes it.
// Where no scheduler takes it (none is used here), the record stays and the line says it is not
// registered.
TEST_F(PlantWindowThreads, AScheduleIsSetShownAndRemoved) {
    AddModule("PRESS-1", *approved);
    Start({test::kApprovedFile});
    // The system's scheduler is left alone: the window keeps the schedule as where none takes it.
    HideSystemScheduler(true);
    struct Unhide {
        ~Unhide() { HideSystemScheduler(false); }
    } unhide;
    ASSERT_NE(nullptr, Open());
    test::ScriptedHost host;
    window_->SetHost(host);
    test::WriteWholeFile(dir.File("veltcfg"), "");
    window_->SetScheduledProgram(dir.File("veltcfg"));
    auto line = [this] { return FromQt(window_->findChild<QLabel*>(QStringLiteral("schedule"))->text()); };
    auto removeAction = [this] { return window_->findChild<QAction*>(QStringLiteral("Remove Schedule")); };
    EXPECT_EQ("No schedule.", line());
    ASSERT_NE(nullptr, removeAction());
    EXPECT_FALSE(removeAction()->isEnabled());

    host.ExpectDialog([](DialogState& state) {
        auto& dialog = dynamic_cast<ScheduleDialog&>(state);
        EXPECT_FALSE(dialog.Existing);
        dialog.Schedule.Hour = 6;
        dialog.Schedule.Minute = 15;
        return true;
    });
    host.Expect(ScheduleDialog::kCaption, MsgAnswer::Ok);
    window_->EditSchedule();
    ASSERT_TRUE(host.Done());
    EXPECT_EQ(0U,
              line().find("Scheduled: backup daily at 06:15 (not registered with the system's scheduler)"))
        << line();
    EXPECT_TRUE(removeAction()->isEnabled());

    // Opened again, it shows what is registered; Cancel changes nothing and says nothing.
    host.ExpectDialog([](DialogState& state) {
        auto& dialog = dynamic_cast<ScheduleDialog&>(state);
        EXPECT_TRUE(dialog.Existing);
        EXPECT_EQ(6, dialog.Schedule.Hour);
        EXPECT_EQ(15, dialog.Schedule.Minute);
        return false;
    });
    window_->EditSchedule();

    // The scheduled run writes the log while the window is open: the window reads it again, and the
    // row and the line show the run.
    const int lastBackup = static_cast<int>(PlantColumn::LastBackup);
    EXPECT_EQ(Lines{"none"}, Shown(lastBackup));
    window_->ReloadIfLogsChanged();  // nothing changed: nothing read
    BackupLogLine run{"20261218T061500Z", "PRESS-1", "127.0.0.1", "ok", true, 0, "", ""};
    ASSERT_EQ(std::nullopt, AppendBackupLog(dir.File("backups"), run));
    window_->ReloadIfLogsChanged();
    EXPECT_EQ(Lines{"2026-12-18 06:15:00 UTC"}, Shown(lastBackup));
    EXPECT_NE(std::string::npos, line().find("last run 2026-12-18 06:15:00 UTC: 1 module: 1 ok")) << line();

    host.Expect("Remove Schedule", MsgAnswer::No);
    window_->RemoveSchedule();
    ASSERT_TRUE(host.Done());
    EXPECT_TRUE(host.asked.back().BeforeWriting);
    EXPECT_EQ(0U, line().find("Scheduled: backup daily at 06:15")) << line();

    host.Expect("Remove Schedule", MsgAnswer::Yes);
    host.Expect("Remove Schedule", MsgAnswer::Ok);
    window_->RemoveSchedule();
    ASSERT_TRUE(host.Done());
    EXPECT_EQ("No schedule.", line());
    EXPECT_FALSE(removeAction()->isEnabled());
}

// Check Selected reads the selected module only; the others keep their rows.
TEST_F(PlantWindowThreads, CheckSelectedReadsTheSelectedRowsOnly) {
    AddModule("FIRST", *approved);
    AddModule("SECOND", *approved);
    Start();
    ASSERT_NE(nullptr, Open());
    window_->View().selectRow(1);
    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("checkSelected")), Qt::LeftButton);
    ASSERT_TRUE(WaitForRunEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ((Lines{"not checked", "same"}), Shown(4));
    EXPECT_TRUE(Commands(0).empty());
    EXPECT_EQ("2 modules: 1 same, 1 not checked yet", Summary());
}

}  // namespace
}  // namespace velt::apptest
