#pragma once

#include <string>
#include <string_view>

#include "platform/ErrorText.h"

namespace velt {

// The extension of configuration files, which a backup gives each module's file.
inline constexpr const char* kConfigFileExtension = ".VeltAbRioAdpt";

// Longest module name: its file name NAME.VeltAbRioAdpt, and a history file name, must stay within
// the 255 bytes that file systems allow for one name.
inline constexpr size_t kModuleNameMaxBytes = 200;

// Why a module name cannot serve as a file name on both Windows and Linux: empty, "." or "..", a path
// separator or another of <>:"/\|?*, a control character, a trailing dot or blank, a device name of
// Windows (the platform layer's IsWindowsDeviceName, the rule every file open on Windows checks), or
// too long. Nothing when the name is safe.
ErrorText UnsafeFileNameReason(std::string_view name);

// The module's backup file name: NAME.VeltAbRioAdpt.
inline std::string ModuleFileName(std::string_view name) {
    return std::string(name) + kConfigFileExtension;
}

}  // namespace velt
