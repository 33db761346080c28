#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace velt {

// A text field of the image (VeltName, a BT module's Type); one received from the module may lack its
// terminator, so the text ends at the field's end at the latest.
template <size_t N>
std::string FieldText(const std::array<char, N>& field) {
    return std::string(field.data(), strnlen(field.data(), N));
}

// The baud text of the root label: " 57k" (with a leading blank), "115k", "230k" or "Auto", by Baud & 3.
inline const char* BaudLabel(uint32_t baud) {
    static constexpr const char* kBaudTexts[] = {" 57k", "115k", "230k", "Auto"};
    return kBaudTexts[baud & 3u];
}

}  // namespace velt
