#pragma once

#include <QDialog>
#include <QLineEdit>

#include "dialogs/CVeltAbRioCfgDlg.h"

// The "VELT-AB-RIO Module Properties" dialog on its state.
class VeltAbRioCfgView : public QDialog {
  public:
    VeltAbRioCfgView(velt::CVeltAbRioCfgDlg& state, QWidget* parent, velt::Host& host);

  private:
    velt::CVeltAbRioCfgDlg& state_;
    velt::Host& host_;
    QLineEdit* name_;
};
