#include "platform/Format.h"

#include <cstdio>
#include <vector>

namespace velt {

std::string FormatV(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (needed > 0) {
        std::vector<char> buf(static_cast<size_t>(needed) + 1);
        // Only text written in full: a second pass that fails or comes out shorter gives nothing.
        if (std::vsnprintf(buf.data(), buf.size(), fmt, args) == needed)
            out.assign(buf.data(), static_cast<size_t>(needed));
    }
    return out;
}

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = FormatV(fmt, args);
    va_end(args);
    return out;
}

}  // namespace velt
