#include "files/LineReader.h"

#include <string>

namespace velt {

bool LineReader::Next() {
    using Traits = std::char_traits<char>;
    const auto eof = Traits::eof();
    size_t n = 0;
    bool readAny = false;
    for (;;) {
        const auto ch = in_.sgetc();
        if (Traits::eq_int_type(ch, eof)) break;
        if (n == kMaxLineChars) break;  // the rest of a long line becomes the next piece
        readAny = true;
        const char c = Traits::to_char_type(ch);
        in_.sbumpc();
        if (c == '\n') break;
        if (c == '\r') {
            const auto next = in_.sgetc();
            if (Traits::eq_int_type(next, Traits::to_int_type('\n'))) {
                in_.sbumpc();
                break;
            }
            if (loneCrEndsLine_ || Traits::eq_int_type(next, eof)) break;
        }
        buffer_[n++] = c;
    }
    buffer_[n] = '\0';
    if (!readAny) return false;
    // A piece of exactly the maximum length still owns the line end that follows it.
    if (n == kMaxLineChars) {
        const auto next = in_.sgetc();
        if (Traits::eq_int_type(next, Traits::to_int_type('\n'))) {
            in_.sbumpc();
        } else if (Traits::eq_int_type(next, Traits::to_int_type('\r'))) {
            in_.sbumpc();
            if (Traits::eq_int_type(in_.sgetc(), Traits::to_int_type('\n'))) {
                in_.sbumpc();
            } else if (!loneCrEndsLine_) {
                in_.sputbackc('\r');  // a lone CR is part of the next piece
            }
        }
    }
    return true;
}

}  // namespace velt
