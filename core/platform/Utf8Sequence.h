#pragma once

#include <cstddef>
#include <string_view>

namespace velt {

// The length of the valid UTF-8 sequence of two to four bytes at the start of bytes, and its code point
// in code; 0 when there is none there (an ASCII or Latin-1 byte, or a sequence that is cut, overlong, a
// surrogate or beyond U+10FFFF).
size_t Utf8Sequence(std::string_view bytes, char32_t& code);

}  // namespace velt
