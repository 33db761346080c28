#include "icons/TreeIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

#include "icons/IconPalette.h"

namespace {

// Covered quarters of the ten partial-rack pictures, in the order of their QtrGrpMask table:
// 1 quarter 0, 2 quarter 1, 3 quarters 0-1, 4 quarter 2, 5 quarters 1-2, 6 quarters 0-2, 7 quarter 3,
// 8 quarters 2-3, 9 quarters 1-3, 10 all four.
constexpr std::array<int, 11> kCoveredQuarters = {0, 0x1, 0x2, 0x3, 0x4, 0x6, 0x7, 0x8, 0xC, 0xE, 0xF};

// A rack seen from the front: a frame with four quarter bays, the covered ones filled.
void DrawPartialRack(QPainter& p, int quarters, const QColor& fill) {
    p.setPen(QPen(Palette::Frame, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 4.5, 15, 8));
    for (int q = 0; q < 4; ++q) {
        const QRectF bay(1.5 + q * 3.5, 5.5, 3.5, 6);
        if (quarters & (1 << q)) p.fillRect(bay.adjusted(0.3, 0.3, -0.3, -0.3), fill);
        if (q > 0) p.drawLine(QPointF(bay.left(), 5.5), QPointF(bay.left(), 11.5));
    }
}

// A chassis: a box with a row of slots.
void DrawRack(QPainter& p, const QColor& body, bool lightning) {
    p.setPen(QPen(Palette::Frame, 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 1.5, 1.5);
    p.setPen(QPen(Qt::white, 1));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(4 + i * 2.5, 5.5), QPointF(4 + i * 2.5, 11.5));
    if (lightning) {
        QPainterPath bolt;
        bolt.moveTo(10, 0.5);
        bolt.lineTo(6.5, 8);
        bolt.lineTo(9, 8);
        bolt.lineTo(7, 15.5);
        bolt.lineTo(12.5, 6.5);
        bolt.lineTo(10, 6.5);
        bolt.lineTo(12, 0.5);
        bolt.closeSubpath();
        p.setPen(QPen(Palette::Frame, 0.8));
        p.setBrush(Palette::Lightning);
        p.drawPath(bolt);
    }
}

// The adapter module: a tall module with a status window and a network port.
void DrawModule(QPainter& p) {
    p.setPen(QPen(Palette::Frame, 1));
    p.setBrush(Palette::ModuleBody);
    p.drawRoundedRect(QRectF(3.5, 0.5, 9, 15), 1.5, 1.5);
    p.fillRect(QRectF(5, 2, 6, 3), Palette::ModuleWindow);
    p.setBrush(Palette::LedOk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(5, 6.5, 2, 2));
    p.setBrush(Palette::Monitored);
    p.drawEllipse(QRectF(9, 6.5, 2, 2));
    p.fillRect(QRectF(5.5, 10.5, 5, 3.5), Palette::Frame);
}

// An I/O card seen from the side: discrete cards carry a row of terminals, BT cards two arrows.
void DrawCard(QPainter& p, bool bt) {
    p.setPen(QPen(Palette::Frame, 1));
    p.setBrush(bt ? Palette::BtCard : Palette::DiscreteCard);
    p.drawRect(QRectF(3.5, 0.5, 9, 15));
    if (!bt) {
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::Frame);
        for (int i = 0; i < 4; ++i) p.drawEllipse(QRectF(6.5, 2.5 + i * 3, 3, 2));
        return;
    }
    p.setPen(QPen(Palette::Frame, 1.4));
    p.drawLine(QPointF(5.5, 5), QPointF(10.5, 5));
    p.drawLine(QPointF(8.5, 3), QPointF(10.5, 5));
    p.drawLine(QPointF(5.5, 11), QPointF(10.5, 11));
    p.drawLine(QPointF(5.5, 11), QPointF(7.5, 13));
}

}  // namespace

int CoveredQuartersOfPicture(int picture) {
    return picture >= 1 && picture <= 10 ? kCoveredQuarters[static_cast<size_t>(picture)] : 0;
}

QPixmap DrawTreeIcon(int index, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    if (index == 0) {
        DrawModule(p);
    } else if (index >= 1 && index <= 10) {
        DrawPartialRack(p, CoveredQuartersOfPicture(index), Palette::Monitored);
    } else if (index == 11) {
        DrawRack(p, Palette::Monitored, false);
    } else if (index == 12) {
        DrawCard(p, false);
    } else if (index == 13) {
        DrawCard(p, true);
    } else if (index >= 14 && index <= 23) {
        DrawPartialRack(p, CoveredQuartersOfPicture(index - 13), Palette::Active);
    } else if (index == 24) {
        DrawRack(p, Palette::Active, true);
    }
    return pixmap;
}

QIcon TreeIcon(int index) {
    // Drawn once: a rebuild of the largest tree asks for an icon 1,324 times.
    static std::array<QIcon, kTreeIconCount> icons;
    if (index < 0 || index >= kTreeIconCount) return {};
    QIcon& icon = icons[static_cast<size_t>(index)];
    if (icon.isNull()) {
        icon.addPixmap(DrawTreeIcon(index, 16));
        icon.addPixmap(DrawTreeIcon(index, 32));
    }
    return icon;
}
