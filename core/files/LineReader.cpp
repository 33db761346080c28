#include "files/LineReader.h"

#include <cstring>

namespace velt {

bool LineReader::Fill() {
    // sgetn comes back short only when the stream has ended; it is not asked (and a file not read)
    // again after that.
    if (ended_) return false;
    const std::streamsize n = in_.sgetn(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
    pos_ = 0;
    end_ = n > 0 ? static_cast<size_t>(n) : 0;
    ended_ = end_ < chunk_.size();
    lfKnown_ = false;
    return end_ > 0;
}

size_t LineReader::FindLineEnd(size_t limit) {
    // Both searches are memchr, which looks at many bytes at a time. The LF found is kept, so a file
    // whose lines end in a lone CR does not search the rest of the chunk for an LF on every line.
    if (!lfKnown_ || lf_ < pos_) {
        const void* lf = std::memchr(chunk_.data() + pos_, '\n', end_ - pos_);
        lf_ = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - chunk_.data()) : end_;
        lfKnown_ = true;
    }
    const size_t stop = lf_ < limit ? lf_ : limit;
    const void* cr = std::memchr(chunk_.data() + pos_, '\r', stop - pos_);
    return cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - chunk_.data()) : stop;
}

bool LineReader::NextInPlace() {
    if (pendingCr_ || pos_ == end_) return false;
    const size_t limit = end_ - pos_ < kMaxLineChars ? end_ : pos_ + kMaxLineChars;
    const size_t e = FindLineEnd(limit);
    if (e == limit) return false;  // no line end in the chunk, or a piece of the maximum length
    const bool lf = chunk_[e] == '\n';
    const bool crLf = !lf && e + 1 < end_ && chunk_[e + 1] == '\n';
    // A CR at the chunk's end, or a lone CR inside a template line, is left to the full rules.
    if (!lf && !crLf && !(loneCrEndsLine_ && e + 1 < end_)) return false;
    chunk_[e] = '\0';
    current_ = chunk_.data() + pos_;
    pos_ = e + (crLf ? 2 : 1);
    return true;
}

bool LineReader::Next() {
    if (NextInPlace()) return true;
    current_ = line_.data();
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
        const size_t k = FindLineEnd(pos_ + span) - pos_;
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
