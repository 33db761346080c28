#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/ErrorText.h"

namespace velt {

// Scanning of one line held in a modifiable, NUL-terminated 8-bit buffer, shared by the configuration
// file reader and the template reader. The cursor is a position in that buffer; every operation stops
// at the terminator and never moves past it.

// The classes of the characters the readers test most, as a table (one look-up per character).
inline constexpr uint8_t kBlankClass = 1;  // the blank and '\t', '\n', '\v', '\f', '\r'
inline constexpr uint8_t kTokenClass = 2;  // ASCII letters, digits, '_' and '-'
inline constexpr std::array<uint8_t, 256> kCharClass = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool blank = c == ' ' || (c >= '\t' && c <= '\r');
        const bool token = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        t[static_cast<size_t>(c)] =
            static_cast<uint8_t>((blank ? kBlankClass : 0) | (token ? kTokenClass : 0));
    }
    return t;
}();

// True for the six ASCII white-space characters: the blank and '\t', '\n', '\v', '\f', '\r'.
constexpr bool IsBlank(char c) {
    return (kCharClass[static_cast<unsigned char>(c)] & kBlankClass) != 0;
}

// True for ASCII letters, digits, '_' and '-'.
constexpr bool IsTokenChar(char c) {
    return (kCharClass[static_cast<unsigned char>(c)] & kTokenClass) != 0;
}

// Advances over white space; a ';' found there starts a comment, so it is overwritten with the
// terminator and the line ends. Inline: the readers call it before every field.
inline void SkipBlanks(char*& cur) {
    while (IsBlank(*cur)) ++cur;
    if (*cur == ';') *cur = '\0';
}

// Advances to the next double quote or to the terminator.
void SkipToQuote(char*& cur);

// Advances to the next ']' or to the terminator.
void SkipToBracket(char*& cur);

// ParseNumber after the blanks, for every form but the plain decimal.
ErrorText ParseNumberForms(char*& cur, uint32_t& value);

// Reads one number: decimal (optional sign), "0x" hexadecimal, "0o" octal, or a single quote and the
// character whose code is the value. Negative numbers are stored as their two's complement; values
// beyond 32 bits saturate (0xFFFFFFFF, or 0x80000000 below -2^31) so that range checks refuse them.
// The value is written only on success; the cursor then stands behind the number and any token
// characters glued to it.
// Most numbers of a file are plain decimals (digits, not "0" glued to a letter such as "0x") or
// rack numbers ("0o" and octal digits); they are read here, inline, and the other forms and every
// fault out of line.
[[gnu::always_inline]] inline ErrorText ParseNumber(char*& cur, uint32_t& value) {
    SkipBlanks(cur);
    // cur[1] is read only when cur[0] is no terminator.
    const char c0 = cur[0];
    if (c0 >= '0' && c0 <= '9' &&
        (c0 != '0' || (cur[1] >= '0' && cur[1] <= '9') || cur[1] == '\0' || cur[1] == ',' ||
         IsBlank(cur[1]))) {
        // Once beyond 32 bits the magnitude stops growing; it then saturates.
        uint64_t magnitude = 0;
        for (; *cur >= '0' && *cur <= '9'; ++cur) {
            if (magnitude <= 0xFFFFFFFFu) magnitude = magnitude * 10 + static_cast<uint64_t>(*cur - '0');
        }
        value = magnitude <= 0xFFFFFFFFu ? static_cast<uint32_t>(magnitude) : 0xFFFFFFFFu;
        while (IsTokenChar(*cur)) ++cur;
        return std::nullopt;
    }
    if (c0 == '0' && (cur[1] == 'o' || cur[1] == 'O')) {
        const char* p = cur + 2;
        uint64_t magnitude = 0;
        for (; *p >= '0' && *p <= '7'; ++p) {
            if (magnitude <= 0xFFFFFFFFu) magnitude = magnitude * 8 + static_cast<uint64_t>(*p - '0');
        }
        // Anything glued to the digits (another digit, a letter, a '.') is left to the full scan.
        if (p > cur + 2 && !IsTokenChar(*p) && *p != '.') {
            value = magnitude <= 0xFFFFFFFFu ? static_cast<uint32_t>(magnitude) : 0xFFFFFFFFu;
            cur += p - cur;
            return std::nullopt;
        }
    }
    return ParseNumberForms(cur, value);
}

// True when the text at cur starts with word, letter case ignored.
inline bool StartsWithNoCase(const char* cur, const char* word) {
    for (; *word != '\0'; ++cur, ++word) {
        const char c = *cur;
        const char w = *word;
        if (c == w) continue;
        const bool letter = (w >= 'a' && w <= 'z') || (w >= 'A' && w <= 'Z');
        if (!letter || (c | 0x20) != (w | 0x20)) return false;
    }
    return true;
}

}  // namespace velt
