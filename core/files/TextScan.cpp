#include "files/TextScan.h"

#include <cstring>
#include <limits>
#include <string>

#include "platform/Format.h"

namespace velt {
namespace {

constexpr uint64_t kSaturated = std::numeric_limits<uint64_t>::max();

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// Reads the digits of the given base at p; nothing when the first character is no such digit.
// Magnitudes beyond 32 bits saturate.
bool ReadDigits(const char* p, int base, uint64_t& magnitude) {
    if (DigitValue(*p) >= base) return false;
    uint64_t v = 0;
    for (; DigitValue(*p) < base; ++p) {
        if (v != kSaturated) {
            v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(*p));
            if (v > std::numeric_limits<uint32_t>::max()) v = kSaturated;
        }
    }
    magnitude = v;
    return true;
}

uint32_t Unsigned32(uint64_t magnitude) {
    return magnitude > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                            : static_cast<uint32_t>(magnitude);
}

uint32_t Negated32(uint64_t magnitude) {
    if (magnitude > 0x80000000u) return 0x80000000u;
    return static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude));
}

void SkipTokenChars(char*& cur) {
    while (IsTokenChar(*cur)) ++cur;
}

bool IsOctalScanChar(char c) {
    return IsTokenChar(c) || c == '.';
}

}  // namespace

void SkipBlanks(char*& cur) {
    while (IsBlank(*cur)) ++cur;
    if (*cur == ';') *cur = '\0';
}

void SkipToQuote(char*& cur) {
    while (*cur != '\0' && *cur != '"') ++cur;
}

void SkipToBracket(char*& cur) {
    while (*cur != '\0' && *cur != ']') ++cur;
}

ErrorText ParseNumber(char*& cur, uint32_t& value) {
    SkipBlanks(cur);
    uint64_t magnitude = 0;
    // Most numbers of a file are plain decimals: read them without the checks of the other forms.
    if (cur[0] >= '0' && cur[0] <= '9' &&
        (cur[0] != '0' || (cur[1] >= '0' && cur[1] <= '9') || cur[1] == '\0' || cur[1] == ',' ||
         IsBlank(cur[1]))) {
        ReadDigits(cur, 10, magnitude);
        value = Unsigned32(magnitude);
    } else if (StartsWithNoCase(cur, "0x")) {
        if (!ReadDigits(cur + 2, 16, magnitude)) return Format("Invalid Hex Numeric String %s", cur);
        value = Unsigned32(magnitude);
    } else if (StartsWithNoCase(cur, "0o")) {
        const char* p = cur + 2;
        for (; IsOctalScanChar(*p); ++p) {
            if (*p < '0' || *p > '7') return Format("Invalid Octal Numeric String %s", cur);
        }
        if (!ReadDigits(cur + 2, 8, magnitude)) return Format("Invalid Octal Numeric String %s", cur);
        value = Unsigned32(magnitude);
    } else if (*cur == '\'') {
        // The character's code as a signed 8-bit number, widened to 32 bits.
        ++cur;
        value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*cur)));
    } else {
        const char* p = cur;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        if (!ReadDigits(p, 10, magnitude)) return Format("Invalid Decimal Numeric String %s", cur);
        value = negative ? Negated32(magnitude) : Unsigned32(magnitude);
    }
    SkipTokenChars(cur);
    return std::nullopt;
}

}  // namespace velt
