#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt::test {

// Writes an executable stand-in for an outside program into dir under name (the file name of a
// program on this system, see ProgramFileName): when started, it records the path it was started by,
// its working folder and its arguments, one per line, into "<name>.args" in its working folder
// (written to a side file and renamed, so a reader never sees half of it). Returns its path.
std::string WriteStandInProgram(const std::filesystem::path& dir, const std::string& name);

// Waits, bounded, for an outside process to create a file. This waits for another process, which
// has no other way to tell us it is done; it is not a sleep used to order our own steps.
inline bool WaitForFile(const std::string& path, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(PathFromUtf8(path))) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string text = ReadWholeFile(path);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace velt::test
