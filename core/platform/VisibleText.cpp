/*
 * Copies text byte by byte, replacing control characters with printable escapes.
 */
#include "platform/VisibleText.h"

namespace velt {

std::string VisibleText(std::string_view text, LineBreaks breaks) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass here, so UTF-8 sequences stay whole; as signed chars they would
        // be negative and fail the comparison.
        if ((c >= 0x20 && c != 0x7F) ||
            (breaks == LineBreaks::Keep && (c == '\n' || c == '\r' || c == '\t'))) {
            out += ch;
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The two nibbles become two hex digits: 0x1B gives "\x1b".
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
                break;
        }
    }
    return out;
}

}  // namespace velt
