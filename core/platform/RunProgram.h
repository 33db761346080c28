#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ErrorText.h"

namespace velt {

// How a program that was waited for ended.
struct ProgramOutcome {
    int ExitCode = -1;      // -1 when it did not end by itself (killed)
    std::string Output;     // what it wrote on stdout and stderr, in the order written
    bool TimedOut = false;  // it was ended at its time limit
};

struct ProgramOptions {
    // Variables set for the program (UTF-8 names and values), beside this process's own environment.
    std::vector<std::pair<std::string, std::string>> Environment;
    // 0: no limit. Otherwise the program, and every program it started, is ended when it has run this
    // long, whatever they did with their output; the outcome tells it. What it started and left running
    // when it ended is ended then (its process group on POSIX, its job on Windows).
    int TimeLimitMs = 0;
};

// Runs a program with the argument vector args (args[0] is the program; without a path separator it
// is looked up in the full folders of PATH only, FindProgramOnPath), without a shell, its standard input
// empty, and waits for it to end. The reason on failure to start it ("cannot start 'git': No such file or
// directory").
ErrorText RunProgram(const std::vector<std::string>& args, ProgramOutcome& outcome,
                     const ProgramOptions& options = {});

}  // namespace velt
