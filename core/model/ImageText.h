#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/FieldText.h"

namespace velt {

// The names of the baud indexes 0-3, as the properties dialog lists them and reports print them.
inline constexpr std::array<const char*, 4> kBaudNames = {"57k", "115k", "230k", "Auto"};
inline const char* BaudName(uint32_t baud) {
    // cppcheck-suppress CastIntegerToAddressAtReturn ; an element of an array of pointers, not an integer
    return kBaudNames[baud & 3u];
}

// The baud text of the root label and the files: " 57k" (with a leading blank), "115k", "230k" or
// "Auto", by Baud & 3.
inline const char* BaudLabel(uint32_t baud) {
    static constexpr const char* kBaudTexts[] = {" 57k", "115k", "230k", "Auto"};
    return kBaudTexts[baud & 3u];
}

}  // namespace velt
