#pragma once

#include <memory>

#include "document/DocumentState.h"

class CMainFrame;

// The single document: the core's document state over the main window's model, reporting title and
// recent-file changes to the window and the settings store.
class CMyVeltAbRioCfgAdptDoc {
  public:
    CMyVeltAbRioCfgAdptDoc(CMainFrame& frame, velt::StartupSettings& settings, velt::RecentFileList& recent);

    velt::DocumentState& State() { return state_; }

  private:
    velt::DocumentState state_;
};
