#pragma once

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

}  // namespace velt::test
