#pragma once

#include <QWidget>

#include "TrendHistory.h"

namespace velt::mon {

// The trend of a BT module's two update times, drawn here: a scale in milliseconds at the left, the
// BTW and BTR times as two lines over the last samples, newest at the right, and a legend.
class TrendWidget : public QWidget {
    Q_OBJECT

  public:
    explicit TrendWidget(QWidget* parent = nullptr);

    void Add(TrendHistory::Sample sample);
    [[nodiscard]] const TrendHistory& History() const { return history_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TrendHistory history_;
};

}  // namespace velt::mon
