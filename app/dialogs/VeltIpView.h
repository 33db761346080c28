#pragma once

#include <QDialog>
#include <QLineEdit>
#include <array>

#include "dialogs/CVeltIP.h"

// The "VeltAbRioAdpt - VELT IP Address" dialog: an address entry of four octets, each 0-255 or blank.
class VeltIpView : public QDialog {
  public:
    VeltIpView(velt::CVeltIP& state, QWidget* parent, velt::Host& host);

  private:
    void TakeOctets();

    velt::CVeltIP& state_;
    velt::Host& host_;
    std::array<QLineEdit*, 4> octets_{};
};
