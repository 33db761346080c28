#include "files/WholeFile.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/RegularFile.h"

namespace velt {

ErrorText ReadWholeFile(const std::string& path, std::string& contents, bool* missing) {
    contents.clear();
    if (missing != nullptr) *missing = false;
    RegularFileReader reader;
    errno = 0;
    if (!reader.Open(path)) {
        const int err = errno;
        if (missing != nullptr) *missing = err == ENOENT;
        return "cannot open '" + path + "'" + (err != 0 ? std::string(": ") + std::strerror(err) : "");
    }
    std::array<char, 16384> chunk;
    for (std::streamsize n; (n = reader.sgetn(chunk.data(), chunk.size())) > 0;)
        contents.append(chunk.data(), static_cast<size_t>(n));
    if (!reader.Failed()) return std::nullopt;
    contents.clear();
    return "cannot read '" + path + "'";
}

}  // namespace velt
