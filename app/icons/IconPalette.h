#pragma once

#include <QColor>

// The colours of the program's own pictures: blue for monitored, red for active, as in the tree.
namespace Palette {
inline const QColor Frame{0x30, 0x30, 0x30};
inline const QColor Monitored{0x1F, 0x5F, 0xD0};
inline const QColor Active{0xD0, 0x26, 0x26};
inline const QColor Lightning{0xFF, 0xD2, 0x1F};
inline const QColor ModuleBody{0x9A, 0xA4, 0xAE};
inline const QColor ModuleWindow{0x20, 0x2A, 0x36};
inline const QColor LedOk{0x2E, 0xB8, 0x3C};
inline const QColor DiscreteCard{0xE6, 0xE6, 0xE6};
inline const QColor BtCard{0xF2, 0xB1, 0x4C};
}  // namespace Palette
