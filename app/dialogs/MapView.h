#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <array>

#include "dialogs/CMapDlg.h"

// The "Manual Map Assignment" dialog on its state: three columns of a block list and an offset list.
class MapView : public QDialog {
  public:
    MapView(velt::CMapDlg& state, QWidget* parent, velt::Host& host);

  private:
    // Fills a column's offset list from the state and selects its offset.
    void FillOffsets(int col);
    void UpdateOk();

    velt::CMapDlg& state_;
    std::array<QComboBox*, velt::CMapDlg::kColumnCount> blocks_{};
    std::array<QComboBox*, velt::CMapDlg::kColumnCount> offsets_{};
    QPushButton* ok_ = nullptr;
};
