#include "platform/MessageFill.h"

#include <cstdarg>

#include "platform/Format.h"

namespace velt {
namespace {

std::string FillV(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The formats are table texts picked at run time, each with the one conversion its caller fills.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::string out = FormatV(fmt, args);
#pragma GCC diagnostic pop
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
