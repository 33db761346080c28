#include "QtText.h"

QString ShownText(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7F) {
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 0xF];
        } else {
            shown += ch;
        }
    }
    return ToQt(shown);
}
