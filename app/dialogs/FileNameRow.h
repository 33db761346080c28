#pragma once

#include <QHBoxLayout>
#include <QLineEdit>
#include <functional>

#include "dialogs/TextField.h"

// The "FileName :" entry with its "..." button, shared by the two export dialogs. The button runs
// browse (the state's chooser through the Host) and then shows the field's new text.
QHBoxLayout* FileNameRow(velt::TextField& field, const std::function<void()>& browse, QWidget* parent);
