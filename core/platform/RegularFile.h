#pragma once

#include <array>
#include <streambuf>
#include <string>

namespace velt {

// A regular file opened for binary reading, as a stream buffer. Opening never blocks and refuses what
// is not a regular file (folders, pipes, devices), so a name taken from outside input cannot make the
// program hang or read a device.
class RegularFileReader : public std::streambuf {
  public:
    RegularFileReader() = default;
    ~RegularFileReader() override;
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // True when path names a regular file that could be opened.
    bool Open(const std::string& path);
    [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
    // True when a read failed (as opposed to reaching the end of the file).
    [[nodiscard]] bool Failed() const { return failed_; }

  protected:
    int_type underflow() override;

  private:
    int fd_ = -1;
    bool failed_ = false;
    std::array<char, 4096> buffer_{};
};

}  // namespace velt
