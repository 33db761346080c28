#pragma once

#include <QDialog>

#include "dialogs/CExpMasDlg.h"

// The "Export Scanner Configuration File" dialog on its state.
class ExpMasView : public QDialog {
  public:
    ExpMasView(velt::CExpMasDlg& state, QWidget* parent, velt::Host& host);
};
