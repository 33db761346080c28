#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>

#include "dialogs/CAddRackDlg.h"

// The "Add/Resize Rack" dialog on its state.
class AddRackView : public QDialog {
  public:
    AddRackView(velt::CAddRackDlg& state, QWidget* parent, velt::Host& host);

  private:
    velt::CAddRackDlg& state_;
    velt::Host& host_;
};
