#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace velt::test {

// Writes an executable stand-in for an outside program into dir: when started, it records the path
// it was started by, its working folder and its arguments, one per line, into "<name>.args" in its
// working folder (written to a side file and renamed, so a reader never sees half of it).
inline std::string WriteStandInProgram(const std::filesystem::path& dir, const std::string& name) {
    const std::string path = (dir / name).string();
    WriteWholeFile(
        path,
        "#!/bin/sh\n"
        "out=\"$(basename \"$0\").args\"\n"
        "{ printf '%s\\n' \"$0\"; pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
        "mv \"$out.part\" \"$out\"\n");
    chmod(path.c_str(), 0755);
    return path;
}

// Waits, bounded, for an outside process to create a file. This waits for another process, which
// has no other way to tell us it is done; it is not a sleep used to order our own steps.
inline bool WaitForFile(const std::string& path, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// True once the process is gone from the process table; a zombie still answers kill(pid, 0). For a
// detached program, whose end is seen by no other means.
inline bool ProcessIsGone(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!(kill(pid, 0) != 0 && errno == ESRCH)) {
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
