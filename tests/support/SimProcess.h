#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace velt::test {

// The velt-module-sim executable, started on a free loopback port. The constructor returns once the
// simulator has printed its readiness line (or has exited); the destructor stops it (ChildProcess::
// Terminate) and waits for it.
class SimProcess {
  public:
    explicit SimProcess(const std::vector<std::string>& args);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // True when the readiness line came; Port() is then the port it listens on.
    [[nodiscard]] bool Ready() const { return port_ != 0; }
    [[nodiscard]] uint16_t Port() const { return port_; }
    // Everything read from stdout up to the readiness line, or all of it when the program exited.
    [[nodiscard]] const std::string& Out() const { return out_; }
    // After an exit before readiness: the exit code (-1 when killed) and what went to stderr.
    [[nodiscard]] int ExitCode() const { return exitCode_; }
    [[nodiscard]] const std::string& Err() const { return err_; }

  private:
    ChildProcess child_;
    bool running_ = false;
    uint16_t port_ = 0;
    int exitCode_ = -1;
    std::string out_;
    std::string err_;
};

}  // namespace velt::test
