#pragma once

#include <optional>
#include <string>

namespace velt {

// The Qt platform a desktop program asks for before its QApplication starts, as the value of
// QT_QPA_PLATFORM; nothing when it leaves Qt's own choice alone.
//
// Under Wine, Qt's windows platform draws text with its GDI font engine, which leaves line edits without
// a pixel of their text when the dialog font falls back to a font Wine substitutes (with only the DejaVu
// fonts installed, Wine gives DejaVu Math TeX Gyre for the dialog font); the FreeType engine draws every
// text. A platform the user named (QT_QPA_PLATFORM, or a -platform argument, which Qt reads over the
// variable) is kept; on Windows itself nothing changes.
std::optional<std::string> PlatformToChoose(bool underWine, const std::string& platformVariable);

}  // namespace velt
