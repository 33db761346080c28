#pragma once

#include <QString>
#include <vector>

#include "compare/ConfigDiff.h"

// What the command router asks of the main window: the commands that act on the window itself
// rather than on the configuration. The main window implements it, so the router never needs to know
// the window.
class FrameCommands {
  public:
    virtual ~FrameCommands() = default;

    // Undo and redo of the configuration; the modified flag follows the saved point.
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // File > Print Report: the report in a print preview.
    virtual void PrintReport(const QString& html) = 0;
    // The compare window over the differences between this configuration and the module's.
    virtual void ShowComparison(const std::vector<velt::ConfigDifference>& differences) = 0;
    // File > Exit: closes the window, with the save prompt.
    virtual void CloseWindow() = 0;
    virtual void ToggleToolbar() = 0;
    virtual void ToggleStatusBar() = 0;
    virtual void ToggleBlockMap() = 0;
    virtual void ShowAbout() = 0;
    // Help Topics, F1 and What's This mode.
    virtual void ShowHelp(int id) = 0;
    virtual void ShowStatus(const QString& text) = 0;
};
