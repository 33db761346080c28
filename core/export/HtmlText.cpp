#include "export/HtmlText.h"

#include "files/Utf8Text.h"
#include "platform/Format.h"

namespace velt {
namespace {

void AppendCharacter(std::string& out, char32_t c) {
    switch (c) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += "&quot;";
            return;
        case '\'':
            out += "&#39;";
            return;
        default:
            if (c >= 0x80)
                out += Format("&#x%X;", static_cast<unsigned>(c));
            else if (c >= 0x20 && c != 0x7F)
                out += static_cast<char>(c);
    }
}

}  // namespace

std::string HtmlText(std::string_view text) {
    std::string out;
    for (const char ch : text) AppendCharacter(out, static_cast<unsigned char>(ch));
    return out;
}

std::string HtmlUtf8Text(std::string_view text) {
    std::string out;
    for (const char32_t c : Utf8CodePoints(text)) AppendCharacter(out, c);
    return out;
}

}  // namespace velt
