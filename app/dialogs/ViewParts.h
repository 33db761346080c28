#pragma once

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/TextField.h"

// Small pieces that every dialog view is built from, so that the views stay thin bindings of their
// core state.

// The OK (default) and Cancel buttons. Cancel rejects the dialog; OK calls onOk, which decides.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, const std::function<void()>& onOk);

// A label for a control, shown exactly as written (two blanks stay two blanks).
QLabel* ControlLabel(const char* text, QWidget* buddy, QWidget* parent);

// A one-line entry bound to a text field: it shows the field, refuses more than its limit while the
// user types or pastes, and writes every edit back.
QLineEdit* BoundEntry(velt::TextField& field, const char* objectName, QWidget* parent);

// A read-only number field.
QLineEdit* NumberField(const char* objectName, QWidget* parent);

// A drop-down list of fixed texts, not sorted; index -1 shows no selection.
QComboBox* FixedList(const std::vector<std::string>& texts, int index, const char* objectName,
                     QWidget* parent);
