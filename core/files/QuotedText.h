#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velt {

enum class QuoteFault { None, NoOpenQuote, NoCloseQuote };

// Reads a quoted text the way both text readers do: whatever stands before the next double quote is
// skipped, the text runs to the following double quote, which is replaced by the terminator, and the
// cursor stops behind it. NoOpenQuote: the line has no double quote (text empty). NoCloseQuote: text
// is what follows the opening quote.
QuoteFault ReadQuotedText(char*& cur, std::string_view& text);

// Copies text into a fixed NUL-terminated field, zero-filling the rest; text must fit with its terminator.
template <size_t N>
void CopyToField(std::array<char, N>& field, std::string_view text) {
    size_t i = 0;
    for (; i < text.size() && i + 1 < N; ++i) field[i] = text[i];
    for (; i < N; ++i) field[i] = '\0';
}

}  // namespace velt
