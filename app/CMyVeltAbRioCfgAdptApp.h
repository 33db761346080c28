#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "AppSettings.h"
#include "module/ZmrAppCmd.h"
#include "settings/RecentFileList.h"
#include "settings/StartupSettings.h"

class CMainFrame;
class CMyVeltAbRioCfgAdptDoc;
class PlantWindow;
class PlantWindows;

// The application object: reads the settings at start, creates the document and the main window,
// and writes the settings back when the program ends.
class CMyVeltAbRioCfgAdptApp {
  public:
    // programDir: the folder of the executable; store: where the settings live.
    CMyVeltAbRioCfgAdptApp(QString programDir, std::unique_ptr<AppSettings> store,
                           uint16_t modulePort = velt::kDefaultModulePort);
    ~CMyVeltAbRioCfgAdptApp();

    // Start-up up to the shown main window. False when the program must end.
    bool InitInstance(bool show = true);
    // The configuration file named on the command line (arguments[1]) is opened as File > Open does;
    // without one the new empty configuration stays. "--plant INVENTORY" opens the inventory's Plant
    // window beside the main window; "--plant" alone the most recent inventory's, or asks for one.
    void OpenCommandLine(const QStringList& arguments);
    // The Plant windows, one per inventory, and the recent inventories.
    PlantWindows& Plant() { return *plant_; }
    // Writes the settings; called once the main window is gone.
    void ExitInstance();

    velt::StartupSettings& Settings() { return settings_; }
    CMainFrame* MainFrame() { return frame_.get(); }
    CMyVeltAbRioCfgAdptDoc* Document() { return doc_.get(); }
    AppSettings& Store() { return *store_; }

  private:
    QString programDir_;
    uint16_t modulePort_;
    std::unique_ptr<AppSettings> store_;
    velt::StartupSettings settings_;
    velt::RecentFileList recent_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<CMyVeltAbRioCfgAdptDoc> doc_;
    std::unique_ptr<PlantWindows> plant_;  // windows of their own, closed before the main window goes
};
