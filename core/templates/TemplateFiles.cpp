#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "templates/TemplateStore.h"

namespace velt {
namespace {

// Reads up to size bytes; fewer only at the end of the file.
std::streamsize ReadChunk(RegularFileReader& file, char* data, std::streamsize size) {
    std::streamsize done = 0;
    while (done < size) {
        const std::streamsize n = file.sgetn(data + done, size - done);
        if (n <= 0) break;
        done += n;
    }
    return done;
}

// The whole file; nothing when it cannot be read.
std::optional<std::string> ReadWhole(const std::string& path) {
    RegularFileReader in;
    if (!in.Open(path)) return std::nullopt;
    std::string contents;
    std::array<char, 4096> chunk{};
    for (;;) {
        const std::streamsize n = ReadChunk(in, chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (n <= 0) break;
        contents.append(chunk.data(), static_cast<size_t>(n));
    }
    if (in.Failed()) return std::nullopt;
    return contents;
}

}  // namespace

bool CopyFile(const std::string& destination, const std::string& source) {
    // Also right when both names are the same file: the contents are read, and the file closed (a
    // file open for reading cannot be replaced on Windows), before anything is written.
    const auto contents = ReadWhole(source);
    return contents && !WriteFileAtomically(destination, *contents).has_value();
}

bool SameFile(const std::string& a, const std::string& b) {
    RegularFileReader fa;
    RegularFileReader fb;
    if (!fa.Open(a) || !fb.Open(b)) return false;
    std::array<char, 1024> ba{};
    std::array<char, 1024> bb{};
    for (;;) {
        const std::streamsize na = ReadChunk(fa, ba.data(), static_cast<std::streamsize>(ba.size()));
        const std::streamsize nb = ReadChunk(fb, bb.data(), static_cast<std::streamsize>(bb.size()));
        if (na != nb) return false;
        if (!std::equal(ba.begin(), ba.begin() + na, bb.begin())) return false;
        if (na == 0) return !fa.Failed() && !fb.Failed();
    }
}

bool FileExists(const std::string& path) {
    RegularFileReader file;
    return file.Open(path);
}

}  // namespace velt
