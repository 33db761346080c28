/*
 * Checks and decodes UTF-8, and widens Latin-1 into it. IsUtf8 and Utf8CodePoints share one loop
 * over DecodeAt, which advances the position by at least one byte, so both end on every input.
 * Latin1ToUtf8 has no failure case, since every byte value is a Latin-1 character.
 */
#include "files/Utf8Text.h"

#include <cstdint>

#include "platform/Utf8Sequence.h"

namespace velt {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at text[pos]; advances pos past it. Nothing (kReplacement, one byte taken) for
// a malformed sequence.
char32_t DecodeAt(std::string_view text, size_t& pos, bool& valid) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    valid = true;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    char32_t cp = 0;
    const size_t length = Utf8Sequence(text.substr(pos), cp);
    if (length == 0) {
        valid = false;
        // Taking a single byte lets decoding resume at the next one, which may start a valid
        // sequence.
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

}  // namespace

bool IsUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        bool valid = true;
        DecodeAt(text, pos, valid);
        if (!valid) return false;
    }
    return true;
}

std::u32string Utf8CodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        bool valid = true;
        out += DecodeAt(text, pos, valid);
    }
    return out;
}

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // 0xE9 becomes 0xC3 0xA9: its top two bits go into the lead byte, its low six into the
            // continuation byte.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace velt
