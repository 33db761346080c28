#pragma once

#include <QSettings>
#include <memory>
#include <optional>

namespace velt::apptest {

// The place where this system keeps the program's settings, opened as the system's own tools see it
// (named here, not taken from AppSettings), so that a test finds the values where a user or an earlier
// version finds them.
std::unique_ptr<QSettings> OpenSystemStore();

// The type a stored number reads back as where the store keeps types (int from a DWORD value); nothing
// for an INI file, which holds texts only.
std::optional<QMetaType::Type> StoredNumberType();

}  // namespace velt::apptest
