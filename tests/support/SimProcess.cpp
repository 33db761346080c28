#include "support/SimProcess.h"

#include <chrono>
#include <regex>

namespace velt::test {
namespace {

constexpr int kStartupLimitMs = 10000;

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args) {
    if (!child_.Start(VELT_MODULE_SIM_PATH, args)) return;

    // Await the readiness line; stderr is collected meanwhile so that a refusal can be examined.
    const std::regex ready("listening on [0-9.]+:([0-9]+)\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartupLimitMs);
    std::smatch m;
    bool ended = false;
    while (!std::regex_search(out_, m, ready)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (!child_.Read(left, out_, err_)) {
            ended = true;
            break;
        }
    }
    child_.StopReading();
    if (std::regex_search(out_, m, ready)) {
        port_ = static_cast<uint16_t>(std::stoi(m[1].str()));
        running_ = true;
        return;
    }
    // No readiness: the program refused to start (its output ended with it), or hung; collect its exit
    // status.
    if (!ended) child_.Terminate();
    exitCode_ = child_.Wait();
}

SimProcess::~SimProcess() {
    if (!running_) return;
    child_.Terminate();
    child_.Wait();
}

}  // namespace velt::test
