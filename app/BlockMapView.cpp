/*
 * Draws the block map and turns points of the widget into words and back. A few geometry
 * functions, measured from the widget's font, serve painting, hit testing, the size hint and the
 * printed picture alike, so a change to one of them moves all of these together. The map itself is
 * a snapshot taken from the model by Refresh; painting and tooltips read the snapshot and not the
 * model. Mouse and keyboard share one cursor word, and either can ask for the item under it
 * through ItemClicked.
 */
#include "BlockMapView.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <algorithm>

#include "QtText.h"

using namespace velt;

namespace {

// Pixels per word: a row of 248 words is 744 pixels wide.
constexpr int kCellWidth = 3;
constexpr int kMargin = 4;

// A tooltip shown as the text it is: escaped, so that a module type that looks like markup is not
// taken for it, and on one line.
QString TipText(const QString& text) {
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace

// Keeps a reference to the model, which must outlive the widget. The strong focus policy lets the
// map take the keyboard by Tab or click; without it the arrow keys would not arrive here.
BlockMapView::BlockMapView(const RioModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("blockMap"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setWhatsThis(QStringLiteral(
        "The scheduled blocks: each row is one block of 248 words, each word in the colour of the rack or BT "
        "module that uses it. Point at a word to see its item and address; click it, or move there with "
        "the arrow keys and press Enter, to select the item in the tree."));
    Refresh();
}

void BlockMapView::Refresh() {
    map_ = BuildBlockMap(model_);
    update();
}

// The last 2 pixels are the gap between rows: cells and boxes are drawn that much lower than the
// row.
int BlockMapView::RowHeight() const {
    return std::max(fontMetrics().height(), 10) + 2;
}

// Measured from one fixed sample and not from the real captions, so the cells start at the same x
// in each row and do not shift when the captions change.
int BlockMapView::LabelWidth() const {
    return fontMetrics().horizontalAdvance(QStringLiteral("O14  248/248")) + 2 * kMargin;
}

// Each side is a heading row and then its 15 block rows; the output side follows the input side after
// a row of space.
int BlockMapView::RowTop(bool output, int block) const {
    // Counted in rows, with 15 blocks a side: the input heading is row 0 and its blocks are rows 1
    // to 15, row 16 is blank, the output heading is row 17 and its blocks start at row 18. Block
    // -1 therefore gives a side's heading row, and block kBlockCount the line below its last row.
    const int first = output ? 1 + kBlockCount + 2 : 1;
    return kMargin + (first + block) * RowHeight();
}

QRect BlockMapView::CellRect(const Word& w) const {
    return {LabelWidth() + w.Word * kCellWidth, RowTop(w.Output, w.Block), kCellWidth, RowHeight() - 2};
}

QSize BlockMapView::sizeHint() const {
    return {LabelWidth() + kBlockWords * kCellWidth + kMargin, RowTop(true, kBlockCount) + kMargin};
}

std::optional<BlockMapView::Word> BlockMapView::WordAt(const QPoint& pos) const {
    const int x = pos.x() - LabelWidth();
    // Tested before dividing: -1 / 3 is 0 in C++, so a point just left of the cells would
    // otherwise count as word 0. Inside, an x of 7 gives word 2.
    if (x < 0 || x >= kBlockWords * kCellWidth) return std::nullopt;
    for (bool output : {false, true}) {
        // The whole row height counts, so a point in the gap below a row still belongs to that
        // row.
        const int y = pos.y() - RowTop(output, 0);
        if (y < 0 || y >= kBlockCount * RowHeight()) continue;
        return Word{output, y / RowHeight(), x / kCellWidth};
    }
    return std::nullopt;
}

QPoint BlockMapView::WordCentre(const Word& word) const {
    return CellRect(word).center();
}

QString BlockMapView::TextAt(const QPoint& pos) const {
    const auto w = WordAt(pos);
    return w ? ShownText(WordText(map_, w->Output, w->Block, w->Word)) : QString();
}

// Used for the screen and for print, which is why the text and frame colours are passed in and not
// taken from the palette.
void BlockMapView::PaintSide(QPainter& painter, bool output, const QColor& text, const QColor& frame) const {
    const int rowHeight = RowHeight();
    const int left = LabelWidth();
    const int width = kBlockWords * kCellWidth;
    painter.setPen(text);
    painter.drawText(QRect(kMargin, RowTop(output, -1), left + width, rowHeight), Qt::AlignVCenter,
                     ToQt(SideCaption(map_, output)));
    for (int b = 0; b < kBlockCount; ++b) {
        const int top = RowTop(output, b);
        painter.setPen(text);
        painter.drawText(QRect(kMargin, top, left - kMargin, rowHeight - 2), Qt::AlignVCenter,
                         ToQt(BlockCaption(map_, output, b)));
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height; the adjustment keeps the frame inside the row.
        painter.drawRect(QRect(left, top, width, rowHeight - 2).adjusted(0, 0, -1, -1));
    }
    // Each entry as one box in its item's colour, outlined so that neighbours of one item stay apart.
    for (const BlockMapEntry& e : map_.Entries) {
        if (IsOutputEntry(e.Kind) != output) continue;
        // Cut at the end of the row: an entry of 16 words at offset 240 is drawn 8 words wide.
        const int words = std::min<int>(e.Words, kBlockWords - e.Offset);
        const QRect box(left + e.Offset * kCellWidth, RowTop(output, e.Block), words * kCellWidth,
                        rowHeight - 2);
        painter.fillRect(box, QColor(QString::fromLatin1(BlockMapColourHex(e.Colour))));
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

void BlockMapView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    for (bool output : {false, true})
        PaintSide(painter, output, palette().color(QPalette::Text), palette().color(QPalette::Mid));
    // Drawn after both sides, so that the entry boxes do not cover it.
    if (hasFocus()) {
        // The keyboard cursor: a frame around its word.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        // Lies one pixel outside the cell on each side, leaving the word's own colour visible.
        painter.drawRect(CellRect(cursor_).adjusted(-1, -1, 0, 0));
    }
}

QImage BlockMapView::SideImage(bool output, int width) const {
    // Drawn at the widget's size, scaled to the width asked for: the texts keep their proportions. The
    // side's heading is left to the page.
    const QRect side(0, RowTop(output, 0) - kMargin, sizeHint().width(),
                     kBlockCount * RowHeight() + 2 * kMargin);
    // The height follows from the same factor: a side 800 pixels wide drawn at a width of 1600 is
    // doubled both ways.
    const qreal scale = static_cast<qreal>(width) / side.width();
    QImage image(width, qRound(side.height() * scale), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it must be filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    // Applied after the scale, so the shift is in the widget's own pixels and brings the side's
    // first block row to the top of the image.
    painter.translate(0, -side.top());
    // The geometry was measured with the widget's font, and a painter on an image does not start
    // with it.
    painter.setFont(font());
    PaintSide(painter, output, Qt::black, Qt::darkGray);
    return image;
}

bool BlockMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = TextAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), TipText(text), this);
        return true;
    }
    return QWidget::event(event);
}

// A press outside the cells changes nothing. On a word without an entry the cursor moves there but
// no signal is sent.
void BlockMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const auto w = WordAt(event->position().toPoint());
    if (!w) return;
    cursor_ = *w;
    update();
    if (const BlockMapEntry* e = map_.At(w->Output, w->Block, w->Word)) Q_EMIT ItemClicked(e->Tag);
}

void BlockMapView::MoveCursor(int words, int blocks) {
    // Up and down run through the input rows into the output rows.
    int row = (cursor_.Output ? kBlockCount : 0) + cursor_.Block + blocks;
    // Both sides count as one run of 30 rows. Up from output block 0 is row 15 - 1 = 14, the last
    // input block; down from the last output block stays at row 29.
    row = std::clamp(row, 0, 2 * kBlockCount - 1);
    cursor_ = {row >= kBlockCount, row % kBlockCount, std::clamp(cursor_.Word + words, 0, kBlockWords - 1)};
    update();
    // Within the dock's scroll area, the cursor stays in sight.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            // These are the map's own coordinates, while ensureVisible expects those of the area's
            // content widget, so the map has to be that widget itself.
            const QPoint c = WordCentre(cursor_);
            area->ensureVisible(c.x(), c.y(), 2 * kCellWidth, RowHeight());
            break;
        }
    // The word under the cursor is named where the keyboard user looks: beside the cursor.
    QToolTip::showText(mapToGlobal(CellRect(cursor_).bottomRight()),
                       TipText(ShownText(WordText(map_, cursor_.Output, cursor_.Block, cursor_.Word))), this);
}

void BlockMapView::keyPressEvent(QKeyEvent* event) {
    // Ctrl lengthens only the steps to the left and right.
    const bool fast = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Left:
            return MoveCursor(fast ? -10 : -1, 0);
        case Qt::Key_Right:
            return MoveCursor(fast ? 10 : 1, 0);
        case Qt::Key_Up:
            return MoveCursor(0, -1);
        case Qt::Key_Down:
            return MoveCursor(0, 1);
        case Qt::Key_Home:
            // A whole row's length is more than enough; MoveCursor clamps the result to the first
            // word, and End likewise to the last.
            return MoveCursor(-kBlockWords, 0);
        case Qt::Key_End:
            return MoveCursor(kBlockWords, 0);
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (const BlockMapEntry* e = map_.At(cursor_.Output, cursor_.Block, cursor_.Word))
                Q_EMIT ItemClicked(e->Tag);
            return;
        default:
            // Keys not used here go to the base class, which leaves them for the parent widget.
            return QWidget::keyPressEvent(event);
    }
}

void BlockMapView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The cursor's frame is painted only while the widget has the focus, so a change either way
    // needs a repaint.
    update();
}

void BlockMapView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
