#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "CIoView.h"
#include "CMainFrame.h"
#include "CMyVeltAbRioCfgAdptApp.h"
#include "CMyVeltAbRioCfgAdptDoc.h"
#include "QtText.h"

namespace velt::apptest {

// The whole program as it starts, with a settings file in a temporary folder and the repository's
// Templates folder beside it. A dialog without a view fails the test.
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }

    void Start(uint16_t modulePort = kDefaultModulePort) {
        app_ = std::make_unique<CMyVeltAbRioCfgAdptApp>(
            ProgramDir(), std::make_unique<AppSettings>(SettingsFile()), modulePort);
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

    // The program's folder (the repository, for its Templates) in the system's form, as main() gives it.
    static QString ProgramDir() { return QDir::toNativeSeparators(QStringLiteral(VELT_SOURCE_DIR)); }
    // A path in ProgramDir(), as the program builds its default names there.
    static std::string InProgramDir(const char* name) {
        return FromQt(ProgramDir() + QDir::separator() + QLatin1String(name));
    }

    QString SettingsFile() const { return dir_.filePath(QStringLiteral("settings.conf")); }
    // A path in the test's folder, in the system's form, as the file choosers give names.
    QString TempPath(const QString& name) const { return QDir::toNativeSeparators(dir_.filePath(name)); }

    CMyVeltAbRioCfgAdptApp& App() { return *app_; }
    CMainFrame& Frame() { return *app_->MainFrame(); }
    DocumentState& Doc() { return app_->Document()->State(); }
    CIoView& View() { return Frame().View(); }
    RioModel& Model() { return Frame().Model(); }

    QTemporaryDir dir_;
    std::unique_ptr<CMyVeltAbRioCfgAdptApp> app_;
};

}  // namespace velt::apptest
