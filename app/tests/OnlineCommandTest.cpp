// The online commands of the real window against velt-module-sim. The program always talks to the
// module's port, so each simulator listens on that port at a loopback address of its own.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <random>

#include "AppFixture.h"
#include "ModalAnswer.h"
#include "model/FindUnmapped.h"
#include "model/TreeLabels.h"
#include "module/ZmrAppCmd.h"
#include "support/SimProcess.h"

namespace velt::apptest {
namespace {

// A simulator on 127.x.y.z at the module's port; another address is tried when that one is taken.
std::unique_ptr<test::SimProcess> StartSim(uint32_t& address, std::vector<std::string> options) {
    // Seeded from the system so that runs going on at the same time are unlikely to pick the same
    // address. A collision is still possible, hence the eight attempts.
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 8; ++attempt) {
        address = 0x7F000000u | (std::uniform_int_distribution<uint32_t>(0x000101u, 0xFFFFFEu)(random));
        const std::string dotted =
            std::to_string((address >> 24) & 0xFFu) + "." + std::to_string((address >> 16) & 0xFFu) + "." +
            std::to_string((address >> 8) & 0xFFu) + "." + std::to_string(address & 0xFFu);
        std::vector<std::string> args = {
            "--bind", dotted, "--port", std::to_string(kDefaultModulePort),
            // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one path, joined
            "--templates", VELT_SOURCE_DIR "/Templates"};
        // Copied, not moved, because a later attempt needs the options again.
        args.insert(args.end(), options.begin(), options.end());
        auto sim = std::make_unique<test::SimProcess>(args);
        // A simulator that is not ready is destroyed at the end of this pass, before the next
        // address is drawn.
        if (sim->Ready()) return sim;
    }
    // After eight failures the address still holds the last one tried, so callers must test the
    // pointer before using it.
    return nullptr;
}

// Flattens the configuration tree to its labels in ListTree's order, so that two states of the
// document can be compared with ==. A difference that no label shows goes unnoticed here.
std::vector<std::string> Labels(const RioModel& model) {
    std::vector<std::string> labels;
    for (const TreeItem& item : ListTree(model)) labels.push_back(item.Label);
    return labels;
}

// Runs commands through the shown main window, since ClickToolButton sends real mouse events to
// the toolbar. A test starts its simulator first, which also points the settings at it, and then
// triggers commands.
class OnlineCommandThreads : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        Frame().show();
    }

    // A failed ASSERT leaves this helper but not the calling test, and VeltIp then keeps its
    // earlier value.
    void StartSimulator(std::vector<std::string> options = {}) {
        uint32_t address = 0;
        sim_ = StartSim(address, std::move(options));
        ASSERT_NE(nullptr, sim_) << "the simulator did not start";
        App().Settings().VeltIp = address;
    }

    // Finds the button the toolbar made for the action; an action that is not on the toolbar fails
    // the ASSERT. The tests check results right after this call, so they count on the command
    // having ended when the click returns.
    void ClickToolButton(int id) {
        auto* button =
            qobject_cast<QToolButton*>(Frame().ToolBar().widgetForAction(Frame().Actions().Action(id)));
        ASSERT_NE(nullptr, button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<test::SimProcess> sim_;
};

TEST_F(OnlineCommandThreads, DownloadFromTheToolbarWritesTheModule) {
    StartSimulator();
    ASSERT_TRUE(Doc().OpenFile(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"));
    // Taken before the download, as the reference for the configuration read back at the end.
    const std::vector<std::string> downloaded = Labels(Model());
    auto noBox = ModalAnswer::Click(QMessageBox::Ok);
    ClickToolButton(Cmd::Download);
    EXPECT_EQ(0, noBox->Seen()) << "the download reported a failure";
    // Ends the watcher, so it cannot answer windows of the commands that follow. Its count has to
    // be read before this.
    noBox.reset();
    // Read back what the module now holds into an empty configuration.
    Trigger(Cmd::FileNew);
    // Without this check, an upload that did nothing would pass the comparison below.
    ASSERT_NE(downloaded, Labels(Model()));
    ClickToolButton(Cmd::Upload);
    EXPECT_EQ(downloaded, Labels(Model()));
}

// The upload replaces unsaved work only when the user says so.
TEST_F(OnlineCommandThreads, UploadAsksToSaveAChangedConfigurationFirst) {
    StartSimulator({"--stored-config", VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"});
    struct Case {
        QMessageBox::StandardButton Answer;
        bool Uploaded;
    };
    // An empty, changed configuration; a change left from before is thrown away.
    const auto changedNew = [this] {
        {
            // Scoped to the block, so that this No cannot also answer the save question the test
            // is about.
            auto no = ModalAnswer::Click(QMessageBox::No);
            Trigger(Cmd::FileNew);
        }
        // Sets the modified state without touching the content: the rack table stays empty, and
        // the upload still has something to ask about.
        Doc().MarkModified();
    };
    for (const Case& c : {Case{QMessageBox::Cancel, false}, Case{QMessageBox::No, true}}) {
        SCOPED_TRACE(c.Answer);
        changedNew();
        QString text;
        auto answer = ModalAnswer::Click(c.Answer, &text);
        ClickToolButton(Cmd::Upload);
        // Exactly one window: the save question, with no failure message after it.
        EXPECT_EQ(1, answer->Seen());
        EXPECT_TRUE(text.contains(QStringLiteral("Save changes"))) << text.toStdString();
        // The new configuration has zero in the first rack entry and the simulator's stored one
        // does not, so this entry tells whether the upload took place.
        EXPECT_EQ(c.Uploaded, Model().Cfg.RackTbl[0] != 0);
    }
    // Yes saves first (here to the file the configuration came from), and the upload follows.
    changedNew();
    // Yes writes to the file that was opened, so the test works on a copy and leaves the example
    // as it is.
    const QString saved = TempPath(QStringLiteral("saved.VeltAbRioAdpt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"), saved));
    {
        // The document is still marked modified by changedNew, so opening a file may ask about
        // saving too.
        auto no = ModalAnswer::Click(QMessageBox::No);
        ASSERT_TRUE(Doc().OpenFile(saved.toStdString()));
    }
    {
        auto clear = ModalAnswer::Click(QMessageBox::Yes);
        Trigger(Cmd::ClearAllMaps);  // a change that the saved file shows: no Map lines
    }
    QString text;
    auto yes = ModalAnswer::Click(QMessageBox::Yes, &text);
    ClickToolButton(Cmd::Upload);
    EXPECT_EQ(1, yes->Seen());
    EXPECT_TRUE(text.contains(QStringLiteral("saved.VeltAbRioAdpt"))) << text.toStdString();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Shows that the file holds a real configuration, so the missing Map lines below do not come
    // from an empty file.
    EXPECT_TRUE(content.contains("BtMod"));
    EXPECT_FALSE(content.contains("Map")) << "the change was saved before the upload";
    // The maps were cleared before the upload, so a fully mapped model can only have come from the
    // module.
    EXPECT_FALSE(FindUnmapped(Model()).has_value()) << "the module's mapped configuration came in";
}

TEST_F(OnlineCommandThreads, MonitorWithoutItsProgramSaysSoInTheStatusBar) {
    StartSimulator();
    auto noBox = ModalAnswer::Click(QMessageBox::Ok);
    ClickToolButton(Cmd::MonDiag);
    EXPECT_EQ(0, noBox->Seen());
    const QString status = Frame().statusBar()->currentMessage();
    EXPECT_TRUE(status.contains(QStringLiteral("VeltDiagMonAdpt"))) << status.toStdString();
    EXPECT_TRUE(status.contains(ProgramDir())) << status.toStdString();
}

// The rows of the compare window as veltcfg prints the differences, or its "No differences" line.
QStringList CompareRows(QWidget* window) {
    // Columns "Baud", "1" and "2" become "Baud: 1 / 2". A window with neither widget gives an
    // empty list, which matches no expected result.
    QStringList rows;
    if (auto* none = window->findChild<QLabel*>(QStringLiteral("noDifferences"))) rows << none->text();
    if (auto* list = window->findChild<QTreeWidget*>(QStringLiteral("differences")))
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            rows << item->text(0) + QStringLiteral(": ") + item->text(1) + QStringLiteral(" / ") +
                        item->text(2);
        }
    return rows;
}

TEST_F(OnlineCommandThreads, CompareWithModuleListsEveryDifferenceAndChangesNothing) {
    struct Case {
        const char* Stored;
        const char* Expected;  // a file of the expected rows, or the one row
    };
    // Both cases open the same example file; what the simulator stores decides whether there are
    // differences.
    const Case cases[] = {
        {VELT_TEST_DATA_DIR "/e2e/small-plant.changed.VeltAbRioAdpt",
         VELT_TEST_DATA_DIR "/e2e/small-plant.diff.txt"},
        {VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        StartSimulator({"--stored-config", c.Stored});
        ASSERT_TRUE(Doc().OpenFile(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"));
        const std::vector<std::string> before = Labels(Model());
        QStringList rows;
        QString title;
        // Reads the title and rows while the window is open, then rejects it so that the command
        // can return. The handler writes to locals by reference, so they are declared before the
        // watcher.
        ModalAnswer answer([&](QWidget* w) {
            title = w->windowTitle();
            rows = CompareRows(w);
            static_cast<QDialog*>(w)->reject();
        });
        Trigger(Cmd::CompareModule);
        EXPECT_EQ(1, answer.Seen());
        EXPECT_EQ(QStringLiteral("Compare with Module"), title);
        QStringList expected{QStringLiteral("No differences")};
        if (c.Expected) {
            QFile file(QString::fromLatin1(c.Expected));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
            // Skipping empty parts drops the piece after the last newline: "a\nb\n" gives two
            // rows, not three.
            expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        EXPECT_EQ(expected, rows);
        EXPECT_EQ(before, Labels(Model()));
        EXPECT_FALSE(Doc().IsModified());
        // An enabled Undo would mean the comparison had left an edit behind, even with equal
        // labels.
        EXPECT_FALSE(Frame().Actions().Action(Cmd::EditUndo)->isEnabled());
        sim_.reset();
    }
}

// A read that fails part way shows the upload's message and no comparison of half an image.
TEST_F(OnlineCommandThreads, CompareThatCannotReadTheModuleShowsTheMessageOnly) {
    for (const char* fault : {"--reset-on", "--status"}) {
        SCOPED_TRACE(fault);
        // The two options take different values: "--status" wants a number after the command's
        // name, "--reset-on" the name alone.
        StartSimulator({fault, std::string(fault) == "--status" ? "ReadRioCfg:5" : "ReadRioCfg",
                        "--stored-config", VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"});
        ASSERT_TRUE(Doc().OpenFile(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"));
        const std::vector<std::string> before = Labels(Model());
        QStringList windows;
        ModalAnswer answer([&](QWidget* w) {
            // Each window is recorded as "name|title", with "|text" added for a message box, so
            // one string shows both which window came and what it said.
            windows << w->objectName() + QLatin1Char('|') + w->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(w); box)
                windows.back() += QLatin1Char('|') + box->text();
            // Clicks OK where the box has it and Abort otherwise. Other windows are closed, so an
            // unexpected compare window fails the count below instead of blocking the test.
            if (auto* box = qobject_cast<QMessageBox*>(w))
                box->button((box->standardButtons() & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Abort)
                    ->click();
            else
                w->close();
        });
        Trigger(Cmd::CompareModule);
        // Must stop the test when it fails, because front() below needs an entry.
        ASSERT_EQ(1, windows.size()) << windows.join(QLatin1Char(' ')).toStdString();
        // The step's message under its caption, as the upload shows it; no compare window.
        EXPECT_TRUE(windows.front().startsWith(QStringLiteral("messageBox|ReadRioCfg|")))
            << windows.front().toStdString();
        EXPECT_EQ(before, Labels(Model()));
        EXPECT_FALSE(Doc().IsModified());
        sim_.reset();
    }
}

}  // namespace
}  // namespace velt::apptest
