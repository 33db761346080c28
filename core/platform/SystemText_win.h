#pragma once

// Windows only: the texts the system's calls take and give.

#include <windows.h>

#include <string>

namespace velt {

// UTF-8 text (paths, arguments) as the wide text the system's calls take.
std::wstring WideText(const std::string& text);
// Wide text of the system as UTF-8.
std::string Utf8Text(const std::wstring& text);
// The system's message for an error number of GetLastError, without its line end.
std::string SystemErrorText(DWORD error);

}  // namespace velt
