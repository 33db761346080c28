#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "CIoView.h"
#include "CMainFrame.h"
#include "CMyVeltAbRioCfgAdptApp.h"
#include "CMyVeltAbRioCfgAdptDoc.h"

namespace velt::apptest {

// The whole program as it starts, with a settings file in a temporary folder and the repository's
// Templates folder beside it. A dialog without a view fails the test.
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }

    void Start(uint16_t modulePort = kDefaultModulePort) {
        app_ = std::make_unique<CMyVeltAbRioCfgAdptApp>(
            QStringLiteral(VELT_SOURCE_DIR), std::make_unique<AppSettings>(SettingsFile()), modulePort);
        ASSERT_TRUE(app_->InitInstance(false));
        Frame().DialogViews().OnMissingView = [](const velt::DialogState& state) {
            ADD_FAILURE() << "no view for dialog " << typeid(state).name();
        };
    }

    // Ends the run as closing the window and leaving the program does.
    void Stop() {
        Frame().close();
        app_->ExitInstance();
        app_.reset();
    }

    // Fires the command's action, as a menu entry, button or key does; it must exist and be enabled.
    void Trigger(int id) {
        QAction* a = Frame().Actions().PopupAction(id);
        ASSERT_NE(nullptr, a) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }

    QString SettingsFile() const { return dir_.filePath(QStringLiteral("settings.conf")); }
    QString TempPath(const QString& name) const { return dir_.filePath(name); }

    CMyVeltAbRioCfgAdptApp& App() { return *app_; }
    CMainFrame& Frame() { return *app_->MainFrame(); }
    DocumentState& Doc() { return app_->Document()->State(); }
    CIoView& View() { return Frame().View(); }
    RioModel& Model() { return Frame().Model(); }

    QTemporaryDir dir_;
    std::unique_ptr<CMyVeltAbRioCfgAdptApp> app_;
};

}  // namespace velt::apptest
