#include "plant/ModuleFileName.h"

#include <array>
#include <cctype>

namespace velt {
namespace {

std::string Upper(std::string_view text) {
    std::string out;
    for (const char c : text) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Windows opens its devices under these names in every folder, whatever the extension.
bool IsWindowsDeviceName(std::string_view name) {
    const std::string stem = Upper(name.substr(0, name.find('.')));
    static constexpr std::array<const char*, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    for (const char* d : kPlain)
        if (stem == d) return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
           stem[3] <= '9';
}

}  // namespace

ErrorText UnsafeFileNameReason(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it names a folder";
    if (name.size() > kModuleNameMaxBytes)
        return "it is longer than " + std::to_string(kModuleNameMaxBytes) + " bytes";
    for (const char ch : name) {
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
