#pragma once

#include <string_view>

namespace velt {

// True when the last part of path is a name Windows keeps for a device in every folder (CON, PRN, AUX,
// NUL, COM1-COM9, LPT1-LPT9, COM and LPT with a superscript one, two or three, CONIN$, CONOUT$; in any
// case, with or without an extension, with blanks before the extension), or when the path is in the
// device namespace (\\.\). The same rule on every system, so that a name taken on Linux is taken on
// Windows too.
bool IsWindowsDeviceName(std::string_view path);

}  // namespace velt
