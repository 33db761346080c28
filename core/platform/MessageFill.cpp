#include "platform/MessageFill.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace velt {
namespace {

std::string FillV(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (needed > 0) {
        std::vector<char> buf(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        out.assign(buf.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    return out;
}

}  // namespace

std::string FillText(const char* fmt, const std::string& text) {
    return FillV(fmt, text.c_str());
}

std::string FillNumber(const char* fmt, uint32_t value) {
    return FillV(fmt, static_cast<unsigned>(value));
}

}  // namespace velt
