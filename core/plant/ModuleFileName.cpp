/*
 * Tests a name against the file name rules in order and returns the reason for the first one
 * broken, or nothing when all hold.
 */
#include "plant/ModuleFileName.h"

#include "platform/DeviceNames.h"

namespace velt {
ErrorText UnsafeFileNameReason(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it names a folder";
    if (name.size() > kModuleNameMaxBytes)
        return "it is longer than " + std::to_string(kModuleNameMaxBytes) + " bytes";
    for (const char ch : name) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return "it holds a control character";
        if (std::string_view("<>:\"/\\|?*").find(ch) != std::string_view::npos)
            return std::string("it holds the character '") + ch + "'";
    }
    if (name.back() == '.') return "it ends in a dot";
    if (name.back() == ' ') return "it ends in a blank";
    if (IsWindowsDeviceName(name)) return "it is a device name on Windows";
    return std::nullopt;
}

}  // namespace velt
