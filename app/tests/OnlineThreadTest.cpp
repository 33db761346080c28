#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <cstring>

#include "AppFixture.h"
#include "CommandTable.h"
#include "ModalAnswer.h"
#include "module/Ipv4Address.h"
#include "online/OnlineRunner.h"
#include "online/ProgressWindow.h"
#include "support/SimProcess.h"

namespace velt::apptest {
namespace {

// The program talking to a simulator on a free loopback port.
class OnlineThreads : public AppFixture {
  protected:
    void SetUp() override {}

    void StartWithSim(std::vector<std::string> simArgs) {
        simArgs.insert(simArgs.begin(), {"--port", "0"});  // a free port: tests run side by side
        sim_ = std::make_unique<test::SimProcess>(simArgs);
        ASSERT_TRUE(sim_->Ready()) << sim_->Err();
        Start(sim_->Port());
        App().Settings().VeltIp = 0x7F000001u;  // 127.0.0.1
    }

    std::unique_ptr<test::SimProcess> sim_;
};

QPushButton* CancelButton(QWidget* w) {
    return w->findChild<QPushButton*>(QStringLiteral("progressCancel"));
}

TEST_F(OnlineThreads, ACancelEndsAWaitForASilentModuleAtOnceAndChangesNothing) {
    const QString requests = TempPath(QStringLiteral("requests.log"));
    StartWithSim({"--no-answer", "Identify", "--log", requests.toStdString()});
    ASSERT_TRUE(Doc().OpenFile(std::string(VELT_SOURCE_DIR) + "/examples/small-plant.VeltAbRioAdpt"));
    const RioCfg before = Model().Cfg;
    const std::string title = Doc().Title();

    bool clicked = false;
    int messageBoxes = 0;
    int progressWindows = 0;
    ModalAnswer answer(
        [&](QWidget* w) {
            if (qobject_cast<QMessageBox*>(w)) {
                ++messageBoxes;
                w->close();
                return;
            }
            if (!qobject_cast<ProgressWindow*>(w)) return;
            ++progressWindows;
            // The window stays responsive while the worker waits for the module: once the simulator
            // has logged the Identify request, which it never answers, the worker is in that wait.
            auto* poll = new QTimer(w);
            QObject::connect(poll, &QTimer::timeout, w, [w, poll, &requests, &clicked] {
                QFile log(requests);
                if (!log.open(QIODevice::ReadOnly) || !log.readAll().contains(" Identify ")) return;
                poll->stop();
                clicked = true;
                CancelButton(w)->click();
            });
            poll->start(5);
        },
        true);
    EXPECT_TRUE(Frame().RunCommand(Cmd::Download));
    ASSERT_TRUE(clicked) << "the Identify request never reached the simulator";
    EXPECT_EQ(1, progressWindows);
    // A wait that ran into the response timeout ends with the box that says the module did not answer:
    // none came, so the cancel ended the wait.
    EXPECT_EQ(0, messageBoxes) << "a cancelled command shows no error box";
    EXPECT_EQ(0, std::memcmp(&before, &Model().Cfg, sizeof before));
    EXPECT_EQ(title, Doc().Title());
    EXPECT_FALSE(Frame().Runner().Busy());
}

TEST_F(OnlineThreads, CancelIsDisabledWhileTheModuleIsBeingWritten) {
    // The clear of the module's configuration answers slowly: the write phase lasts that long.
    StartWithSim({"--split", "ClearRioConfig", "--split-delay", "400"});
    ASSERT_TRUE(Doc().OpenFile(std::string(VELT_SOURCE_DIR) + "/examples/small-plant.VeltAbRioAdpt"));
    QList<bool> enabledWhileWriting;
    bool sawDisabled = false;
    ModalAnswer answer(
        [&](QWidget* w) {
            auto* window = qobject_cast<ProgressWindow*>(w);
            if (!window) {
                if (auto* box = qobject_cast<QMessageBox*>(w)) {
                    ADD_FAILURE() << box->text().toStdString();
                    box->close();
                }
                return;
            }
            auto* poll = new QTimer(window);
            QObject::connect(poll, &QTimer::timeout, window, [window, &sawDisabled] {
                auto* step = window->findChild<QLabel*>(QStringLiteral("progressStep"));
                if (step && step->text().startsWith(QStringLiteral("Clearing"))) {
                    if (!CancelButton(window)->isEnabled()) sawDisabled = true;
                    // Closing the window or Escape during the write is a request that waits for its end.
                    window->RequestCancel();
                }
            });
            poll->start(20);
        },
        true);
    Frame().RunCommand(Cmd::Download);
    EXPECT_TRUE(sawDisabled);
}

TEST_F(OnlineThreads, QuestionsOfAThreadedUploadAreAnsweredOnTheUserInterfaceThread) {
    StartWithSim(
        {"--stored-config", std::string(VELT_TEST_DATA_DIR) + "/e2e/missing-template.VeltAbRioAdpt"});
    QStringList captions;
    bool onUiThread = true;
    ModalAnswer answer([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return;
        onUiThread = onUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        captions << box->windowTitle();
        if (QAbstractButton* ignore = box->button(QMessageBox::Ignore))
            ignore->click();
        else
            box->close();
    });
    Frame().RunCommand(Cmd::Upload);
    EXPECT_TRUE(onUiThread);
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(QStringLiteral("BT Module Template"), captions.front());
    // Ignored: the module's configuration is the document's now, marked modified.
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_GT(View().topLevelItem(0)->childCount(), 0);
}

// A command that only reads from the module (the scanner export's capture, for one) changes neither
// tree nor title, yet what it read and the settings it chose are kept for the next dialog or export.
TEST_F(OnlineThreads, WhatACommandReadsIsKeptWhenTheConfigurationDidNotChange) {
    Start();
    ASSERT_TRUE(Doc().OpenFile(VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt"));
    const RioCfg before = Model().Cfg;
    ASSERT_TRUE(Frame().Runner().Run(QStringLiteral("Read"), [](OnlineContext& c) {
        c.Model.GlobalDiag[0] = 2;
        c.Model.BtDiagTbl[4][0] = 9;
        c.Model.HeardRackTbl[3] = 0x0F;
        c.Settings.ScanExportFile = "/tmp/captured.VeltAbRioScan";
    }));
    EXPECT_EQ(2, Model().GlobalDiag[0]);
    EXPECT_EQ(9, Model().BtDiagTbl[4][0]);
    EXPECT_EQ(0x0F, Model().HeardRackTbl[3]);
    EXPECT_EQ("/tmp/captured.VeltAbRioScan", App().Settings().ScanExportFile);
    EXPECT_EQ(0, std::memcmp(&before, &Model().Cfg, sizeof before));
    EXPECT_FALSE(Doc().IsModified());
}

}  // namespace
}  // namespace velt::apptest
