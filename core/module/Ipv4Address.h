#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velt {

// A dotted IPv4 address "w.x.y.z", each of the four numbers 0-255 in decimal, as a number with the first
// one in the most significant byte. Nothing for any other text (missing or extra numbers, signs, blanks).
std::optional<uint32_t> ParseIpv4(std::string_view text);

// The address as "w.x.y.z".
std::string FormatIpv4(uint32_t address);

}  // namespace velt
