/*
 * Paints the toolbar's pictures in code. ToolbarIcon asks DrawToolbarIcon for each size, which
 * prepares a transparent pixmap and scales the painter so that Draw and its helpers work on a grid
 * of 16 by 16 units at any size. Draw chooses the picture by its ToolIcon index. Pen, brush and
 * font are state shared through the painter, and apart from TurnArrow the helpers leave them
 * changed, so each step has to set what it needs.
 */
#include "icons/ToolbarIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "icons/IconPalette.h"

namespace {

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // d is the direction with length 1; the lower bound of 1.0 avoids a division by zero when both
    // points are the same. n is d turned by a quarter. From (12,14) to (12,2), d is (0,-1) and n
    // is (1,0), so the two strokes of the head end at (15,5.5) and (9,5.5).
    const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * 3.5 + n * 3);
    p.drawLine(to, to - d * 3.5 - n * 3);
}

void SmallModule(QPainter& p, QRectF r) {
    p.setPen(QPen(Palette::Frame, 1));
    p.setBrush(Palette::ModuleBody);
    p.drawRoundedRect(r, 1, 1);
    // The strip is inset by 1.5 on three sides: a module at (1.5,7.5) of 8 x 8 gets it at (3,9), 5
    // wide and 2 high. fillRect uses neither pen nor brush.
    p.fillRect(QRectF(r.left() + 1.5, r.top() + 1.5, r.width() - 3, 2), Palette::ModuleWindow);
}

void Letter(QPainter& p, QRectF r, const QString& text, const QColor& color) {
    QFont font;
    // A pixel size is measured in the painter's units and grows with its scale: 7 here is 14
    // pixels in the 32-pixel icon. A point size would also depend on the screen's resolution.
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

// A half-turn arrow: back to the left (undo) or on to the right (redo).
void TurnArrow(QPainter& p, bool right) {
    // Keeps the mirroring below, and the pens and brushes, from reaching what is painted later.
    p.save();
    if (right) {
        // Together with the scale this maps x to 16 - x, so the tip of the head moves from 1 to
        // 15. Mirroring alone would put the picture left of the pixmap.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(Palette::Monitored, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The bow is an open path, and drawPath would fill it if a brush were set.
    p.setBrush(Qt::NoBrush);
    QPainterPath turn;
    turn.moveTo(4, 6);
    turn.lineTo(10, 6);
    turn.cubicTo(15.5, 6, 15.5, 14, 10, 14);
    turn.lineTo(6, 14);
    p.drawPath(turn);
    QPainterPath head;
    head.moveTo(1, 6);
    head.lineTo(5.5, 2);
    head.lineTo(5.5, 10);
    head.closeSubpath();
    // Without an outline the head keeps its exact size; the pen of width 2 would add 1 unit all
    // round.
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Monitored);
    p.drawPath(head);
    p.restore();
}

// A round meter with a needle: the monitors.
void Meter(QPainter& p, const QString& letter) {
    p.setPen(QPen(Palette::Frame, 1));
    p.setBrush(Qt::white);
    // The pen runs half inside and half outside the edge, so 0.5 to 15.5 covers the grid from 0 to
    // 16 without being cut off.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Palette::Active, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(12, 3.5));
    Letter(p, QRectF(1, 8, 14, 7), letter, Palette::Monitored);
}

void Draw(QPainter& p, int index) {
    switch (index) {
        case ToolIcon::Save:
            p.setPen(QPen(Palette::Frame, 1));
            p.setBrush(Palette::Monitored);
            // Painted from back to front: the fills below lie on this square and would vanish if
            // it came later.
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.fillRect(QRectF(4, 2, 8, 5), Qt::white);
            p.fillRect(QRectF(9.5, 2.5, 1.5, 3.5), Palette::Frame);
            p.fillRect(QRectF(4, 10, 8, 4.5), Palette::DiscreteCard);
            break;
        case ToolIcon::Upload:
            SmallModule(p, QRectF(1.5, 7.5, 8, 8));
            // y grows downwards, so going from 14 to 2 points up; Download swaps the two points.
            Arrow(p, QPointF(12, 14), QPointF(12, 2), Palette::LedOk);
            break;
        case ToolIcon::Download:
            SmallModule(p, QRectF(1.5, 7.5, 8, 8));
            Arrow(p, QPointF(12, 2), QPointF(12, 14), Palette::Active);
            break;
        case ToolIcon::AutoConfigure: {
            p.setPen(QPen(Palette::Frame, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(2, 14), QPointF(10, 6));
            QPainterPath star;
            star.moveTo(12, 0.5);
            star.lineTo(13, 3);
            star.lineTo(15.5, 4);
            star.lineTo(13, 5);
            star.lineTo(12, 7.5);
            star.lineTo(11, 5);
            star.lineTo(8.5, 4);
            star.lineTo(11, 3);
            star.closeSubpath();
            p.setPen(QPen(Palette::Frame, 0.6));
            p.setBrush(Palette::Lightning);
            p.drawPath(star);
            break;
        }
        case ToolIcon::AutoMap:
            p.setPen(QPen(Palette::Frame, 1));
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) {
                    // Cells of 4 at steps of 4.5 let the frames of neighbours overlap into one
                    // grid, and the last cell ends at 14.5.
                    const QRectF cell(1.5 + col * 4.5, 1.5 + row * 4.5, 4, 4);
                    // row * 3 + col numbers the cells from 0 to 8; below 5 are the whole first row
                    // and two cells of the second.
                    p.setBrush(row * 3 + col < 5 ? Palette::Monitored : QColor(Qt::white));
                    p.drawRect(cell);
                }
            // Comes last because it lies over the cells at the lower right.
            Letter(p, QRectF(8, 8, 8, 8), QStringLiteral("A"), Palette::Active);
            break;
        case ToolIcon::MonitorInputs:
            Meter(p, QStringLiteral("I"));
            break;
        case ToolIcon::MonitorOutputs:
            Meter(p, QStringLiteral("O"));
            break;
        case ToolIcon::MonitorDiagnostics: {
            p.setPen(QPen(Palette::Frame, 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(0.5, 2.5, 15, 11));
            QPainterPath pulse;
            pulse.moveTo(1.5, 9);
            pulse.lineTo(5, 9);
            pulse.lineTo(6.5, 4);
            pulse.lineTo(9, 12);
            pulse.lineTo(10.5, 8);
            pulse.lineTo(14.5, 8);
            p.setPen(QPen(Palette::LedOk, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(pulse);
            break;
        }
        case ToolIcon::ContextHelp: {
            QPainterPath pointer;
            pointer.moveTo(1, 1);
            pointer.lineTo(1, 11);
            pointer.lineTo(3.5, 8.5);
            pointer.lineTo(5.5, 12.5);
            pointer.lineTo(7, 11.5);
            pointer.lineTo(5, 7.5);
            pointer.lineTo(8, 7.5);
            pointer.closeSubpath();
            p.setPen(QPen(Palette::Frame, 0.8));
            p.setBrush(Qt::white);
            p.drawPath(pointer);
            QFont font;
            font.setPixelSize(10);
            font.setBold(true);
            p.setFont(font);
            p.setPen(Palette::Monitored);
            p.drawText(QRectF(7, 3, 9, 13), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        case ToolIcon::Undo:
            TurnArrow(p, false);
            break;
        case ToolIcon::Redo:
            TurnArrow(p, true);
            break;
        // Count and any unknown index paint nothing, which leaves the pixmap transparent.
        default:
            break;
    }
}

}  // namespace

QPixmap DrawToolbarIcon(int index, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // At size 32 one unit of the grid becomes 2 pixels.
    p.scale(size / 16.0, size / 16.0);
    Draw(p, index);
    return pixmap;
}

QIcon ToolbarIcon(int index) {
    QIcon icon;
    icon.addPixmap(DrawToolbarIcon(index, 16));
    // Painted afresh instead of enlarged, so its edges stay sharp. Nothing is cached: each call
    // paints both sizes again.
    icon.addPixmap(DrawToolbarIcon(index, 32));
    return icon;
}
