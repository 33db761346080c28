#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the tree items, drawn by the program in the image-list order of the tree: 0 the
// module, 1-10 monitored partial racks by covered quarters, 11 a monitored rack, 12 a discrete slot,
// 13 a BT module slot, 14-23 active partial racks, 24 a rack with an active group.
inline constexpr int kTreeIconCount = 25;

QPixmap DrawTreeIcon(int index, int size);
// The icon at 16 px and, for high-density screens, 32 px.
QIcon TreeIcon(int index);

// The quarters (bits 0-3) that partial-rack picture k (1-10) shows covered.
int CoveredQuartersOfPicture(int picture);
