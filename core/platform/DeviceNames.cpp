#include "platform/DeviceNames.h"

#include <array>
#include <string>

namespace velt {

bool IsWindowsDeviceName(std::string_view path) {
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 4 && isSeparator(path[0]) && isSeparator(path[1]) && path[2] == '.' &&
        isSeparator(path[3]))
        return true;
    // The last part, after the folders and a drive letter ("C:CON").
    const auto cut = path.find_last_of("\\/");
    std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    if (cut == std::string_view::npos && name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
    // The system ignores everything from the first dot or colon on, and blanks before it.
    name = name.substr(0, name.find_first_of(".:"));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string upper;
    for (const char c : name) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    for (const auto device : kPlain)
        if (upper == device) return true;
    // COM and LPT with a digit 1-9, or the superscript one, two or three (UTF-8 C2 B9, C2 B2, C2 B3).
    if (upper.starts_with("COM") || upper.starts_with("LPT")) {
        const std::string_view number = std::string_view(upper).substr(3);
        if (number.size() == 1 && number[0] >= '1' && number[0] <= '9') return true;
        if (number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3") return true;
    }
    return false;
}

}  // namespace velt
