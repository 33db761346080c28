#pragma once

#include <array>
#include <cstddef>
#include <streambuf>

namespace velt {

// Splits a text stream into lines for the two text readers. A line ends at LF or CR LF; the line end
// is not part of the line. A line longer than kMaxLineChars is delivered in pieces of that length,
// each counting as a line of its own. The line is held NUL-terminated in a buffer the caller may
// modify until the next call.
class LineReader {
  public:
    static constexpr size_t kMaxLineChars = 2047;

    // loneCrEndsLine: a CR that is not followed by LF ends the line too (configuration files);
    // otherwise it stays in the line as white space (template files).
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): chunk_ is read only where Fill wrote
    LineReader(std::streambuf& in, bool loneCrEndsLine) : in_(in), loneCrEndsLine_(loneCrEndsLine) {}

    // Reads the next line; false at the end of the stream when nothing was left to read.
    bool Next();

    [[nodiscard]] char* Line() { return current_; }

  private:
    // The next character without taking it; -1 at the end of the stream.
    int Peek() {
        if (pos_ == end_ && !Fill()) return -1;
        return static_cast<unsigned char>(chunk_[pos_]);
    }
    bool Fill();
    // The common case: the whole line, with its line end, lies in the chunk. It is handed out where it
    // lies, its line end overwritten by the terminator. False (nothing taken) for any other case.
    bool NextInPlace();
    // Where the run of ordinary characters from pos_ ends: at the first LF or CR, or at limit
    // (at most end_).
    size_t FindLineEnd(size_t limit);

    std::streambuf& in_;
    bool loneCrEndsLine_;
    std::array<char, kMaxLineChars + 1> line_{};
    char* current_ = line_.data();   // the current line: in line_ or in chunk_
    std::array<char, 16384> chunk_;  // read ahead from the stream in large pieces; only [pos_, end_) is read
    size_t pos_ = 0;
    size_t end_ = 0;
    bool pendingCr_ = false;
    size_t lf_ = 0;  // the first LF at or after the position it was searched from; end_ when none
    bool lfKnown_ = false;
    bool ended_ = false;  // the stream has ended
};

}  // namespace velt
