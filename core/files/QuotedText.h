#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "model/FieldText.h"

namespace velt {

enum class QuoteFault { None, NoOpenQuote, NoCloseQuote };

// Reads a quoted text the way both text readers do: whatever stands before the next double quote is
// skipped, the text runs to the following double quote, which is replaced by the terminator, and the
// cursor stops behind it. NoOpenQuote: the line has no double quote (text empty). NoCloseQuote: text
// is what follows the opening quote.
QuoteFault ReadQuotedText(char*& cur, std::string_view& text);

}  // namespace velt
