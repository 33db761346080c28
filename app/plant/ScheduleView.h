#pragma once

#include <QDialog>
#include <array>

#include "plant/ScheduleDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

// The Plant window's "Schedule" dialog: what runs unattended (a backup, with or without git, or a
// check), when, the hooks, and, where the scheduler needs it, the password for runs while nobody is
// logged on. The fields are written to the state; OK asks the state whether it can be registered.
class ScheduleView : public QDialog {
  public:
    ScheduleView(velt::ScheduleDialog& state, QWidget* parent, velt::Host& host);

  private:
    void Take();
    void UpdateEnabled();
    void ChooseHook(QLineEdit* field, const char* title);

    velt::ScheduleDialog& state_;
    velt::Host& host_;
    QRadioButton* backup_ = nullptr;
    QRadioButton* backupGit_ = nullptr;
    QRadioButton* check_ = nullptr;
    QCheckBox* push_ = nullptr;
    QRadioButton* daily_ = nullptr;
    QRadioButton* weekdays_ = nullptr;
    QRadioButton* every_ = nullptr;
    std::array<QCheckBox*, 7> days_{};
    QComboBox* hours_ = nullptr;
    QTimeEdit* time_ = nullptr;
    QLineEdit* onChange_ = nullptr;
    QLineEdit* onFailure_ = nullptr;
    QCheckBox* loggedOff_ = nullptr;
    QLineEdit* password_ = nullptr;
};
