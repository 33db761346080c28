/*
 * Draws the history of two update times as lines over a labelled scale, with a legend below. Add()
 * stores a sample and requests a repaint; paintEvent() then works out the whole layout again from
 * the widget size, the font and the history, keeping nothing between paints. The size hints use
 * the same margins and legend spacing as the painting, so a change to one must be made in the
 * other.
 */
#include "TrendWidget.h"

#include <QPainter>
#include <QPainterPath>

namespace velt::mon {
namespace {

const QColor kBtwColor(30, 110, 200);
const QColor kBtrColor(210, 90, 30);
// Functions rather than QString objects made before main, where a failed allocation could not be caught.
QString BtwName() {
    return QStringLiteral("BTW update time");
}
QString BtrName() {
    return QStringLiteral("BTR update time");
}
constexpr int kMargin = 6;
constexpr int kLegendLine = 18;  // the coloured stroke before a name
constexpr int kLegendGap = 16;   // between the two entries

}  // namespace

TrendWidget::TrendWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("updateTrend"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

QSize TrendWidget::minimumSizeHint() const {
    // The legend must fit on one line under the plot.
    const QFontMetrics fm = fontMetrics();
    // Two entries, each with its stroke, a 6 pixel space and its name, and one gap between them.
    const int legend = 2 * (kLegendLine + 6) + fm.horizontalAdvance(BtwName()) + kLegendGap +
                       fm.horizontalAdvance(BtrName());
    return {2 * kMargin + fm.horizontalAdvance(QStringLiteral("000 ms")) + 4 + legend, 8 * fm.height()};
}

QSize TrendWidget::sizeHint() const {
    const QSize min = minimumSizeHint();
    return {min.width() + 40, min.height() * 2};
}

// update() only schedules the painting, so several samples added before the next paint are drawn
// together.
void TrendWidget::Add(TrendHistory::Sample sample) {
    history_.Add(sample);
    update();
}

void TrendWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    const int top = history_.ScaleTop();
    const int margin = kMargin;
    // The left edge follows the width of the largest label, so the plot narrows a little when the
    // scale gains a digit.
    const int left = margin + fm.horizontalAdvance(QString::number(top) + QStringLiteral(" ms")) + 4;
    const int legendHeight = fm.height() + 4;
    // Half a text line is kept free above the plot, because the top label is centred on the top
    // scale line.
    const QRect plot(left, margin + fm.height() / 2, width() - left - margin,
                     height() - 2 * margin - legendHeight - fm.height() / 2);
    if (plot.width() < 10 || plot.height() < 10) return;

    // Scale: four divisions with their values.
    painter.setPen(palette().color(QPalette::Mid));
    for (int i = 0; i <= 4; ++i) {
        const int y = plot.bottom() - plot.height() * i / 4;
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(palette().color(QPalette::Text));
        const QString label = QString::number(top * i / 4) + QStringLiteral(" ms");
        painter.drawText(QRect(margin, y - fm.height() / 2, left - margin - 4, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
        // The label changed the pen; this sets it back for the next scale line and for the frame
        // after the loop.
        painter.setPen(palette().color(QPalette::Mid));
    }
    painter.drawRect(plot);

    const auto& samples = history_.Samples();
    // A full history has Capacity() - 1 steps between its samples and spans the plot. A shorter
    // one keeps the same step and fills just the right part: with a step of 3 pixels, 5 samples
    // start 12 pixels left of the edge.
    const double step = static_cast<double>(plot.width()) / static_cast<double>(history_.Capacity() - 1);
    const auto line = [&](auto value, const QColor& color) {
        // Without this return, size() - 1 would wrap around to a huge unsigned number.
        if (samples.empty()) return;
        QPainterPath path;
        // Newest at the right edge.
        double x = plot.right() - step * static_cast<double>(samples.size() - 1);
        bool first = true;
        for (const auto& s : samples) {
            // Screen y grows downwards, so the height is subtracted: a value equal to top lands on
            // the upper edge, 0 on the lower one.
            const double y = plot.bottom() - plot.height() * static_cast<double>(value(s)) / top;
            if (first)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
            first = false;
            x += step;
        }
        painter.setPen(QPen(color, 2));
        painter.drawPath(path);
    };
    line([](const TrendHistory::Sample& s) { return s.BtwMs; }, kBtwColor);
    // Drawn second, so this line covers the other where the two coincide.
    line([](const TrendHistory::Sample& s) { return s.BtrMs; }, kBtrColor);

    // Legend under the plot.
    int x = plot.left();
    const int y = plot.bottom() + 4 + fm.height() / 2 + 2;
    for (const auto& [name, color] : {std::pair{BtwName(), kBtwColor}, std::pair{BtrName(), kBtrColor}}) {
        painter.setPen(QPen(color, 3));
        painter.drawLine(x, y, x + kLegendLine, y);
        painter.setPen(palette().color(QPalette::Text));
        // The point given to drawText is the text's baseline; half the ascent below the stroke
        // centres the name on it.
        painter.drawText(QPoint(x + kLegendLine + 6, y + fm.ascent() / 2 - 1), name);
        x += kLegendLine + 6 + fm.horizontalAdvance(name) + kLegendGap;
    }
}

}  // namespace velt::mon
