#pragma once

#include <QString>
#include <memory>

#include "AppSettings.h"
#include "settings/RecentFileList.h"
#include "settings/StartupSettings.h"

class CMainFrame;
class CMyVeltAbRioCfgAdptDoc;

// The application object: reads the settings at start, creates the document and the main window,
// and writes the settings back when the program ends.
class CMyVeltAbRioCfgAdptApp {
  public:
    // programDir: the folder of the executable; store: where the settings live.
    CMyVeltAbRioCfgAdptApp(const QString& programDir, std::unique_ptr<AppSettings> store);
    ~CMyVeltAbRioCfgAdptApp();

    // Start-up up to the shown main window. False when the program must end.
    bool InitInstance(bool show = true);
    // Writes the settings; called once the main window is gone.
    void ExitInstance();

    velt::StartupSettings& Settings() { return settings_; }
    CMainFrame* MainFrame() { return frame_.get(); }
    CMyVeltAbRioCfgAdptDoc* Document() { return doc_.get(); }
    AppSettings& Store() { return *store_; }

  private:
    QString programDir_;
    std::unique_ptr<AppSettings> store_;
    velt::StartupSettings settings_;
    velt::RecentFileList recent_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<CMyVeltAbRioCfgAdptDoc> doc_;
};
