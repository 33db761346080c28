#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velt::test {

struct ProcessResult {
    int ExitCode = -1;  // -1 when the program did not exit normally
    std::string Out;
    std::string Err;
};

// Runs a program to its end with the given arguments (no shell), its standard input closed, and
// collects what it wrote on stdout and stderr. A program still running after timeoutMs is killed.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         int timeoutMs = 60000, const std::string& workDir = "");

// How a function run in a child process ended: its report, or why there is none.
struct ChildRun {
    bool Ran = false;          // the function ran to its end and its report came back
    bool Unsupported = false;  // the system cannot run it so: the caller skips, naming Problem
    std::string Report;        // what the function returned
    std::string Problem;       // when it did not run: why
};

// Runs work in a copy of this process in which no file may grow past limitBytes: a write beyond it
// fails with EFBIG, as on a full disk, and unlike a read-only folder this stops root as well. work
// reports what it saw as text, since the child's own test assertions never reach this process.
ChildRun RunWithFileSizeLimit(uint64_t limitBytes, const std::function<std::string()>& work);

}  // namespace velt::test
