/*
 * Caps the space between menu bar titles and passes every other metric through from the base
 * style.
 */
#include "CompactMenuBarStyle.h"

#include <QApplication>
#include <algorithm>

// Passing the name creates a separate base style; passing the style object would make this proxy
// its owner.
CompactMenuBarStyle::CompactMenuBarStyle() : QProxyStyle(QApplication::style()->name()) {}

int CompactMenuBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                     const QWidget* widget) const {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    // A base spacing of 6 becomes 2, while 0 stays 0.
    return metric == PM_MenuBarItemSpacing ? std::min(value, kItemSpacing) : value;
}
