#pragma once

#include <cstdarg>
#include <string>

namespace velt {

// printf-style formatting into a std::string. The system's texts are defined with printf conversions
// ("%02o", "%3u", "%04x"), so they are filled exactly as written. The compiler checks each format as
// the C library that fills it reads it (VELT_PRINTF_FORMAT, set by the build).
[[gnu::format(VELT_PRINTF_FORMAT, 1, 2)]] std::string Format(const char* fmt, ...);

// The same for an argument list already taken; the caller answers for the format matching it.
[[gnu::format(VELT_PRINTF_FORMAT, 1, 0)]] std::string FormatV(const char* fmt, va_list args);

}  // namespace velt
