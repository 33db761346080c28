/*
 * Drops double quotes, CR and LF but counts them toward maxChars, so the result may be shorter.
 */
#include "model/FieldText.h"

namespace velt {

std::string QuotableText(std::string_view text, size_t maxChars) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < maxChars; ++i) {
        const char c = text[i];
        if (c != '"' && c != '\r' && c != '\n') out += c;
    }
    return out;
}

}  // namespace velt
