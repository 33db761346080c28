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
    QLineEdit* tplBtr_;
    QLineEdit* tplBtw_;
    QLineEdit* tplCfgBtw_;
    QLineEdit* heardBtr_;
    QLineEdit* heardMinBtw_;
    QLineEdit* heardMaxBtw_;
    QLineEdit* btrTime_;
    QLineEdit* btwTime_;
};
