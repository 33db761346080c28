#pragma once

#include <QIcon>
#include <QPixmap>

// The toolbar's pictures, drawn by the program.
namespace ToolIcon {
enum : int {
    Save,
    Upload,
    Download,
    AutoConfigure,
    AutoMap,
    MonitorInputs,
    MonitorOutputs,
    MonitorDiagnostics,
    ContextHelp,
    Undo,
    Redo,
    Count
};
}  // namespace ToolIcon

QPixmap DrawToolbarIcon(int index, int size);
// The icon at 16 px and, for high-density screens, 32 px.
QIcon ToolbarIcon(int index);
