#pragma once

#include <QByteArray>
#include <optional>

#include "settings/DockSplit.h"

// The main window's dock layout between runs: which bars and docks show, where they are docked and
// their sizes (QMainWindow::saveState), and the split of the tree and the block map dock, by which a
// layout saved in a larger window is fitted to a smaller one.
struct WindowLayout {
    // The version written with the state: a layout of another version is not restored.
    static constexpr int kVersion = 1;

    QByteArray State;                      // empty: none stored
    std::optional<velt::DockSplit> Split;  // none when the dock was hidden or floating
};
