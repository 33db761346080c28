/*
 * Decodes mixed UTF-8 and Latin-1 bytes into UTF-16, one character a round.
 */
#include "platform/Console.h"

#include "platform/Utf8Sequence.h"

namespace velt {

std::u16string ConsoleText(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t code = 0;
        size_t used = Utf8Sequence(bytes, code);
        if (used == 0) {
            code = static_cast<unsigned char>(bytes[0]);
            used = 1;
        }
        if (code >= 0x10000) {
            // Characters above U+FFFF take a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
            // gives 0xD83D and 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        bytes.remove_prefix(used);
    }
    return out;
}

}  // namespace velt
