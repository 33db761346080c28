#include "support/SimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <regex>

extern char** environ;

namespace velt::test {
namespace {

constexpr int kStartupLimitMs = 10000;

void ReadAvailable(int fd, std::string& into, bool& open) {
    std::array<char, 4096> buf;
    const ssize_t n = read(fd, buf.data(), buf.size());
    if (n > 0)
        into.append(buf.data(), static_cast<size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        open = false;
}

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args) {
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) return;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<std::string> argv_storage;
    argv_storage.push_back(VELT_MODULE_SIM_PATH);
    argv_storage.insert(argv_storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, VELT_MODULE_SIM_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        pid_ = -1;
        close(outPipe[0]);
        close(errPipe[0]);
        return;
    }

    // Await the readiness line; stderr is collected meanwhile so that a refusal can be examined.
    // One module: "listening on ADDRESS:PORT"; a plant: "listening on N modules" after a line a module.
    const std::regex ready("listening on (?:[0-9.]+:([0-9]+)|[0-9]+ modules)\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartupLimitMs);
    bool outOpen = true;
    bool errOpen = true;
    std::smatch m;
    while ((outOpen || errOpen) && !std::regex_search(out_, m, ready)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        std::array<pollfd, 2> fds{
            {{outOpen ? outPipe[0] : -1, POLLIN, 0}, {errOpen ? errPipe[0] : -1, POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) continue;
        if (fds[0].revents != 0) ReadAvailable(outPipe[0], out_, outOpen);
        if (fds[1].revents != 0) ReadAvailable(errPipe[0], err_, errOpen);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    if (std::regex_search(out_, m, ready)) {
        ready_ = true;
        if (m[1].matched) port_ = static_cast<uint16_t>(std::stoi(m[1].str()));
        return;
    }
    // No readiness: the program refused to start (or hung); collect its exit status.
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
}

SimProcess::~SimProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace velt::test
