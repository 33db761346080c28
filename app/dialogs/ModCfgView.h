#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include "dialogs/CModCfgDlg.h"

// The "I/O Module Properties" dialog on its state. The state was opened (type list, template) before.
class ModCfgView : public QDialog {
  public:
    ModCfgView(velt::CModCfgDlg& state, QWidget* parent, velt::Host& host);

  private:
    // Shows what the state holds: the numbers, the Map lists and whether they are greyed.
    void Refresh();

    velt::CModCfgDlg& state_;
    QComboBox* type_;
    QComboBox* mapBtr_;
    QComboBox* mapBtw_;
    // Set through the length rows' table in the constructor.
    QLineEdit* tplBtr_ = nullptr;
    QLineEdit* tplBtw_ = nullptr;
    QLineEdit* tplCfgBtw_ = nullptr;
    QLineEdit* heardBtr_ = nullptr;
    QLineEdit* heardMinBtw_ = nullptr;
    QLineEdit* heardMaxBtw_ = nullptr;
    QLineEdit* btrTime_;
    QLineEdit* btwTime_;
};
