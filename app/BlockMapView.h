#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "model/BlockMap.h"
#include "model/RioModel.h"

// The scheduled-block map: the 15 input and the 15 output blocks as rows of 248 words, each word in the
// colour of the rack or BT module that owns it, free words blank. The pointer names the word's item and
// entry; a click (or Enter on the keyboard cursor) asks for that item to be selected in the tree. The
// picture is built from the model on Refresh, which the main window calls after every change.
class BlockMapView : public QWidget {
    Q_OBJECT

  public:
    explicit BlockMapView(const velt::RioModel& model, QWidget* parent = nullptr);

    // Rebuilds the map from the model and repaints.
    void Refresh();

    struct Word {
        bool Output;
        int Block;
        int Word;
    };
    // The word drawn at a point of the widget, if any.
    [[nodiscard]] std::optional<Word> WordAt(const QPoint& pos) const;
    // The centre of a word's cell.
    [[nodiscard]] QPoint WordCentre(const Word& word) const;
    // The text the pointer shows over a point; empty where there is no word.
    [[nodiscard]] QString TextAt(const QPoint& pos) const;
    [[nodiscard]] const velt::BlockMap& Map() const { return map_; }
    // One side of the map (its 15 rows) as a picture on white, width pixels wide, for print.
    [[nodiscard]] QImage SideImage(bool output, int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  Q_SIGNALS:
    // A word of this item was clicked.
    void ItemClicked(uint32_t tag);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // The geometry of the drawing, from the font.
    [[nodiscard]] int RowHeight() const;
    [[nodiscard]] int LabelWidth() const;
    [[nodiscard]] int RowTop(bool output, int block) const;
    [[nodiscard]] QRect CellRect(const Word& word) const;
    void PaintSide(QPainter& painter, bool output, const QColor& text, const QColor& frame) const;
    void MoveCursor(int words, int blocks);

    const velt::RioModel& model_;
    velt::BlockMap map_;
    Word cursor_{false, 0, 0};
};
