#include "files/LineReader.h"

#include <cstring>

namespace velt {

bool LineReader::Fill() {
    const std::streamsize n = in_.sgetn(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
    pos_ = 0;
    end_ = n > 0 ? static_cast<size_t>(n) : 0;
    return end_ > 0;
}

bool LineReader::Next() {
    size_t n = 0;
    bool readAny = false;
    if (pendingCr_) {
        line_[n++] = '\r';
        readAny = true;
        pendingCr_ = false;
    }
    for (;;) {
        if (pos_ == end_ && !Fill()) break;
        // Copy the run of ordinary characters up to the next line end, the piece's limit or the chunk's end.
        const size_t room = kMaxLineChars - n;
        const size_t avail = end_ - pos_;
        const size_t span = avail < room ? avail : room;
        const char* start = chunk_.data() + pos_;
        size_t k = 0;
        while (k < span && start[k] != '\n' && start[k] != '\r') ++k;
        std::memcpy(line_.data() + n, start, k);
        n += k;
        pos_ += k;
        if (k > 0) readAny = true;
        if (n == kMaxLineChars) break;
        if (k < span) {
            // A line end character.
            readAny = true;
            const char c = chunk_[pos_++];
            if (c == '\n') break;
            const int next = Peek();
            if (next == '\n') {
                ++pos_;
                break;
            }
            if (loneCrEndsLine_ || next < 0) break;
            line_[n++] = '\r';  // a lone CR inside a template line is white space
        }
    }
    line_[n] = '\0';
    if (!readAny) return false;
    // A piece of exactly the maximum length still owns the line end that follows it.
    if (n == kMaxLineChars) {
        const int next = Peek();
        if (next == '\n') {
            ++pos_;
        } else if (next == '\r') {
            ++pos_;
            const int after = Peek();
            if (after == '\n')
                ++pos_;
            else if (!loneCrEndsLine_ && after >= 0)
                pendingCr_ = true;  // a lone CR inside a template line starts the next piece
        }
    }
    return true;
}

}  // namespace velt
