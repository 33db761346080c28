#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <istream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/PathNames.h"
#include "platform/RegularFile.h"

namespace velt::test {

// A fresh folder under the system's temporary folder, only for its owner, removed with everything in
// it at the end.
class TempDir {
  public:
    TempDir() {
        namespace fs = std::filesystem;
        std::mt19937_64 random(
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            reinterpret_cast<uintptr_t>(this));
        static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string name = "velt-test-";
            for (int i = 0; i < 6; ++i) name += kChars[random() % 36];
            const fs::path candidate = fs::temp_directory_path() / name;
            std::error_code ec;
            // create_directory creates only where nothing of that name is: no other test shares it.
            if (fs::create_directory(candidate, ec)) {
                fs::permissions(candidate, fs::perms::owner_all, ec);
                path_ = candidate;
            }
        }
        if (path_.empty()) throw std::runtime_error("cannot create a temporary folder");
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    // The path of a name (UTF-8) in the folder, as the program holds paths (UTF-8).
    [[nodiscard]] std::string File(const std::string& name) const {
        return Utf8FromPath(path_ / PathFromUtf8(name));
    }
    // The names of what the folder holds, sorted: shows a file left behind.
    [[nodiscard]] std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(Utf8FromPath(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

// Read as the program reads files: on Windows also while another program is just done moving the file
// into place (the mover's handle may still be open for a moment), which a plain stream would refuse.
inline std::string ReadWholeFile(const std::string& path) {
    RegularFileReader file;
    if (!file.Open(path)) return std::string();
    std::istream in(&file);
    std::string all;
    std::array<char, 4096> chunk{};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0)
        all.append(chunk.data(), static_cast<size_t>(in.gcount()));
    return all;
}

inline void WriteWholeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out << contents;
}

}  // namespace velt::test
