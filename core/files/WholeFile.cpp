/*
 * Reads a file in chunks through RegularFileReader and hands back either all of its bytes or an
 * error text with contents left empty.
 */
#include "files/WholeFile.h"

#include <array>

#include "platform/RegularFile.h"

namespace velt {

ErrorText ReadWholeFile(const std::string& path, std::string& contents, bool* missing) {
    contents.clear();
    if (missing != nullptr) *missing = false;
    RegularFileReader reader;
    if (!reader.Open(path)) {
        if (missing != nullptr) *missing = reader.NameWasFree();
        const std::string& reason = reader.FailureText();
        return "cannot open '" + path + "'" + (reason.empty() ? "" : ": " + reason);
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): only what each read wrote is appended
    std::array<char, 16384> chunk;
    for (std::streamsize n; (n = reader.sgetn(chunk.data(), chunk.size())) > 0;)
        contents.append(chunk.data(), static_cast<size_t>(n));
    // The loop ends alike at the end of the file and on a read error, so Failed tells them apart;
    // what was read before an error is dropped.
    if (!reader.Failed()) return std::nullopt;
    contents.clear();
    return "cannot read '" + path + "'";
}

}  // namespace velt
