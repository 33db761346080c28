/*
 * Moves a cursor through a line and reads numbers written as hex, octal, decimal or a quoted
 * character. Values too large for 32 bits are clamped rather than refused. A failed parse leaves
 * both the cursor and the value as they were, and its message quotes the text from the cursor on.
 */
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
    // Higher than every base in use, so one comparison with the base rejects letters, signs and
    // the terminator alike.
    return 99;
}

// Reads the digits of the given base at p; nothing when the first character is no such digit.
// Magnitudes beyond 32 bits saturate.
bool ReadDigits(const char* p, int base, uint64_t& magnitude) {
    if (DigitValue(*p) >= base) return false;
    uint64_t v = 0;
    for (; DigitValue(*p) < base; ++p) {
        if (v != kSaturated) {
            // Cannot overflow: v is at most 32 bits wide here, and sixteen times that plus 15 fits
            // easily in 64.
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
    // Clamps at the lowest signed value: -1 gives 0xFFFFFFFF, and -3000000000 gives 0x80000000.
    if (magnitude > 0x80000000u) return 0x80000000u;
    return static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude));
}

void SkipTokenChars(char*& cur) {
    while (IsTokenChar(*cur)) ++cur;
}

// The dot is included so that "0o1.2" is refused as a whole instead of being read as 1.
bool IsOctalScanChar(char c) {
    return IsTokenChar(c) || c == '.';
}

}  // namespace

void SkipToQuote(char*& cur) {
    while (*cur != '\0' && *cur != '"') ++cur;
}

void SkipToBracket(char*& cur) {
    while (*cur != '\0' && *cur != ']') ++cur;
}

ErrorText ParseNumberForms(char*& cur, uint32_t& value) {
    uint64_t magnitude = 0;
    if (StartsWithNoCase(cur, "0x")) {
        if (!ReadDigits(cur + 2, 16, magnitude)) return Format("Invalid Hex Numeric String %s", cur);
        value = Unsigned32(magnitude);
    } else if (StartsWithNoCase(cur, "0o")) {
        const char* p = cur + 2;
        for (; IsOctalScanChar(*p); ++p) {
            if (*p < '0' || *p > '7') return Format("Invalid Octal Numeric String %s", cur);
        }
        // Everything up to p is an octal digit: read exactly those.
        if (p == cur + 2) return Format("Invalid Octal Numeric String %s", cur);
        for (const char* d = cur + 2; d < p; ++d) {
            // Once past 32 bits the value stops growing, so long digit strings cannot wrap;
            // Unsigned32 then clamps it.
            if (magnitude <= std::numeric_limits<uint32_t>::max())
                magnitude = magnitude * 8 + static_cast<uint64_t>(*d - '0');
        }
        value = Unsigned32(magnitude);
        cur += p - cur;
    } else if (*cur == '\'') {
        // The character's code as a signed 8-bit number, widened to 32 bits.
        ++cur;
        // Sign extension matters above 127: the byte 0xE9 becomes 0xFFFFFFE9, while 'A gives 65.
        value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*cur)));
    } else {
        const char* p = cur;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        if (!ReadDigits(p, 10, magnitude)) return Format("Invalid Decimal Numeric String %s", cur);
        value = negative ? Negated32(magnitude) : Unsigned32(magnitude);
    }
    // The hex and decimal branches leave the cursor at the number's start. This step carries it
    // on, also over token characters that follow the digits.
    SkipTokenChars(cur);
    return std::nullopt;
}

}  // namespace velt
