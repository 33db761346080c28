#pragma once

#include <cstdint>
#include <string>

namespace velt {

// Fills a message format picked from a table at run time (so the compiler cannot check it) with its
// one value. The format must hold exactly one conversion: a string one ("%s") for FillText, an
// unsigned one ("%u", "%02o", "%x", "0x%04x") for FillNumber.
std::string FillText(const char* fmt, const std::string& text);
std::string FillNumber(const char* fmt, uint32_t value);

}  // namespace velt
