#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/FieldText.h"

namespace velt {

// The baud text of the root label: " 57k" (with a leading blank), "115k", "230k" or "Auto", by Baud & 3.
inline const char* BaudLabel(uint32_t baud) {
    static constexpr const char* kBaudTexts[] = {" 57k", "115k", "230k", "Auto"};
    return kBaudTexts[baud & 3u];
}

}  // namespace velt
