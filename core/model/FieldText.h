#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace velt {

inline constexpr size_t kVeltNameChars = 31;  // VeltName: 32 bytes with the terminator
inline constexpr size_t kBtTypeChars = 15;    // BtModRec::Type: 16 bytes with the terminator

// The text of a fixed NUL-terminated field; one received from the module may lack its terminator.
template <size_t N>
std::string FieldText(const std::array<char, N>& field) {
    return std::string(field.data(), strnlen(field.data(), N));
}

// A text as it can stand between double quotes on one line of a file and be read back: its first
// maxChars characters, without those that would end the quoted text or the line ('"', CR, LF).
// Names from a module are limited by no editor; this keeps them from breaking or adding file lines.
std::string QuotableText(std::string_view text, size_t maxChars);

// Copies text into a fixed NUL-terminated field, zero-filling the rest; text must fit with its terminator.
template <size_t N>
void CopyToField(std::array<char, N>& field, std::string_view text) {
    size_t i = 0;
    for (; i < text.size() && i + 1 < N; ++i) field[i] = text[i];
    for (; i < N; ++i) field[i] = '\0';
}

// Brings a field to what the file carries of it: QuotableText of its text, zero-filled behind.
template <size_t N>
void MakeFieldQuotable(std::array<char, N>& field, size_t maxChars) {
    CopyToField(field, QuotableText(FieldText(field), maxChars));
}

}  // namespace velt
