#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

namespace velt {

// The text of a fixed NUL-terminated field of the image; one received from the module may lack its
// terminator, so the text stops at the field's end.
template <size_t N>
std::string FieldText(const std::array<char, N>& field) {
    return std::string(field.data(), strnlen(field.data(), N));
}

}  // namespace velt
