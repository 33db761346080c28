#pragma once

#include <QDialog>

#include "dialogs/CExpDlg.h"

// The "Export RSLogix5000 Aliases" dialog on its state.
class ExpView : public QDialog {
  public:
    ExpView(velt::CExpDlg& state, QWidget* parent, velt::Host& host);
};
