/*
 * Starts a child, gathers its output until reading ends or the time is up, then waits for its exit
 * code.
 */
#include "support/RunProcess.h"

#include <chrono>

#include "support/ChildProcess.h"

namespace velt::test {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, int timeoutMs,
                         const std::string& workDir) {
    ProcessResult result;
    ChildProcess child;
    // ExitCode keeps its initial -1 here, and Err tells the failed start apart.
    if (!child.Start(program, args, workDir)) {
        result.Err = "spawn failed";
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Worked out afresh for each read, so steady output cannot stretch the limit: 40 s into a
        // 60 s limit, the next read gets 20 s.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            child.Kill();
            break;
        }
        if (!child.Read(left, result.Out, result.Err)) break;
    }
    result.ExitCode = child.Wait();
    return result;
}

}  // namespace velt::test
