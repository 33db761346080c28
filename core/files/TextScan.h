#pragma once

#include <cstdint>

#include "platform/ErrorText.h"

namespace velt {

// Scanning of one line held in a modifiable, NUL-terminated 8-bit buffer, shared by the configuration
// file reader and the template reader. The cursor is a position in that buffer; every operation stops
// at the terminator and never moves past it.

// True for the six ASCII white-space characters.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True for ASCII letters, digits, '_' and '-'.
constexpr bool IsTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Advances over white space; a ';' found there starts a comment, so it is overwritten with the
// terminator and the line ends.
void SkipBlanks(char*& cur);

// Advances to the next double quote or to the terminator.
void SkipToQuote(char*& cur);

// Advances to the next ']' or to the terminator.
void SkipToBracket(char*& cur);

// Reads one number: decimal (optional sign), "0x" hexadecimal, "0o" octal, or a single quote and the
// character whose code is the value. Negative numbers are stored as their two's complement; values
// beyond 32 bits saturate (0xFFFFFFFF, or 0x80000000 below -2^31) so that range checks refuse them.
// The value is written only on success; the cursor then stands behind the number and any token
// characters glued to it.
ErrorText ParseNumber(char*& cur, uint32_t& value);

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
