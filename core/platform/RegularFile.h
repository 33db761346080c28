#pragma once

#include <array>
#include <cstdint>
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
    [[nodiscard]] bool IsOpen() const { return file_ != kNoFile; }
    // True when a read failed (as opposed to reaching the end of the file).
    [[nodiscard]] bool Failed() const { return failed_; }
    // Why the last Open or read failed, in the system's words.
    [[nodiscard]] const std::string& FailureText() const { return failureText_; }
    // True when the last Open failed because nothing of that name exists.
    [[nodiscard]] bool NameWasFree() const { return nameWasFree_; }

  protected:
    int_type underflow() override;

  private:
    static constexpr std::intptr_t kNoFile = -1;
    std::intptr_t file_ = kNoFile;  // the system's descriptor or handle
    bool failed_ = false;
    bool nameWasFree_ = false;
    std::string failureText_;
    std::array<char, 4096> buffer_{};
};

// Creates path as an empty regular file, only when nothing of that name exists: an existing name (a
// folder, a device, a file without read permission) is never emptied or opened for writing.
bool CreateEmptyRegularFile(const std::string& path);

}  // namespace velt
