#pragma once

#include <string>
#include <string_view>

namespace velt {

// Whether text is well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// The code points of UTF-8 text, each malformed byte taken as U+FFFD.
std::u32string Utf8CodePoints(std::string_view text);

// The configuration's and the module's 8-bit texts are Latin-1: the same text as UTF-8, so that it can
// stand beside the UTF-8 texts of an inventory in one file or one line.
std::string Latin1ToUtf8(std::string_view text);

}  // namespace velt
