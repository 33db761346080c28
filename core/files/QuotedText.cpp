/*
 * Cuts a quoted text out of a line in place; the view points into that line, so it holds only
 * while the buffer stays unchanged.
 */
#include "files/QuotedText.h"

#include "files/TextScan.h"

namespace velt {

QuoteFault ReadQuotedText(char*& cur, std::string_view& text) {
    SkipToQuote(cur);
    if (*cur != '"') {
        text = {};
        return QuoteFault::NoOpenQuote;
    }
    ++cur;
    char* start = cur;
    SkipToQuote(cur);
    if (*cur != '"') {
        text = std::string_view(start);
        return QuoteFault::NoCloseQuote;
    }
    *cur = '\0';
    text = std::string_view(start, static_cast<size_t>(cur - start));
    ++cur;
    return QuoteFault::None;
}

}  // namespace velt
