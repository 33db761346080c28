#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace velt::test {

// A program run by a test: started by its path with an argument vector (no shell), its standard
// input from the null device, its standard output and error into pipes that the test reads.
class ChildProcess {
  public:
    ChildProcess();
    // A program still running is killed and waited for.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with args (after the program's own name), in workDir when one is given.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::string& workDir = "");
    // Waits at most limit for output and appends what arrived; false once both streams are closed.
    bool Read(std::chrono::milliseconds limit, std::string& out, std::string& err);
    // Stops reading: what the program writes from now on is not kept.
    void StopReading();
    // Asks the program to end: SIGTERM on POSIX; on Windows, which has no such request for a program
    // without a window, it is ended at once.
    void Terminate();
    void Kill();
    // Waits for the end: the exit code, or -1 when the program did not exit by itself (a signal, Kill).
    int Wait();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velt::test
