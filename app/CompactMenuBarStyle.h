#pragma once

#include <QProxyStyle>

// The menu bar's titles closer together. With the usual spacing the nine menus need more than the
// window's first-start width of 460 pixels, and the last one hides behind the overflow arrow. Each title
// keeps its own padding, so the titles stay apart and each keeps the area a click or hover finds.
class CompactMenuBarStyle : public QProxyStyle {
  public:
    // Over the application's own style, so that the bar looks like the rest of the window.
    CompactMenuBarStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    // The most space left between two titles, besides their padding.
    static constexpr int kItemSpacing = 2;
};
