/*
 * Starts a program with posix_spawn and hands its output to the test through two pipes, whose read
 * ends are non-negative in fds while open. Read polls both and closes a stream at its end, and
 * Wait reaps the process once and keeps the result for later calls. Kill and Terminate send a
 * signal only between Start and Wait.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX, <csignal> need not declare it
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "support/ChildProcess.h"
#include "support/RunProcess.h"

namespace velt::test {

struct ChildProcess::Impl {
    pid_t pid = -1;
    std::array<int, 2> fds = {-1, -1};  // stdout, stderr
    bool killed = false;
    int exitCode = -1;
    bool waited = false;

    // The -1 left behind makes a second call harmless: the destructor may follow StopReading.
    void CloseFds() {
        for (int& fd : fds) {
            if (fd >= 0) close(fd);
            fd = -1;
        }
    }
};

ChildProcess::ChildProcess() : impl_(std::make_unique<Impl>()) {}

ChildProcess::~ChildProcess() {
    // Once waited for, the pid may belong to another process, so it must not be signalled again.
    if (impl_->pid > 0 && !impl_->waited) {
        Kill();
        Wait();
    }
    impl_->CloseFds();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps these ends out of children; the copies made by dup2 below lose the flag
    // and stay open in the program.
    if (pipe2(outPipe, O_CLOEXEC) != 0) return false;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

    // argv points into these strings, so argvStore must not change after the pointers are taken.
    std::vector<std::string> argvStore;
    argvStore.push_back(program);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(argvStore.size() + 1);
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    const int rc = posix_spawn(&impl_->pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With a write end still open here, read would never report the end of the stream.
    close(outPipe[1]);
    close(errPipe[1]);
    impl_->fds = {outPipe[0], errPipe[0]};
    if (rc != 0) {
        impl_->pid = -1;
        impl_->CloseFds();
        return false;
    }
    return true;
}

bool ChildProcess::Read(std::chrono::milliseconds limit, std::string& out, std::string& err) {
    auto& fds = impl_->fds;
    if (fds[0] < 0 && fds[1] < 0) return false;
    std::array<pollfd, 2> polled{{{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}}};
    // A timeout or an interrupted poll means nothing has arrived yet, not the end. poll skips a
    // closed stream, whose descriptor is -1.
    if (poll(polled.data(), polled.size(), static_cast<int>(limit.count())) <= 0) return true;
    std::string* sinks[2] = {&out, &err};
    for (size_t i = 0; i < 2; ++i) {
        // A hang-up is read too: output may still be in the pipe, and only a read of 0 bytes marks
        // its end.
        if (fds[i] < 0 || (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): only what the read wrote is used
        std::array<char, 4096> buf;
        const ssize_t n = read(fds[i], buf.data(), buf.size());
        if (n > 0) {
            sinks[i]->append(buf.data(), static_cast<size_t>(n));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            close(fds[i]);
            fds[i] = -1;
        }
    }
    return fds[0] >= 0 || fds[1] >= 0;
}

void ChildProcess::StopReading() {
    impl_->CloseFds();
}

void ChildProcess::Terminate() {
    if (impl_->pid > 0 && !impl_->waited) kill(impl_->pid, SIGTERM);
}

void ChildProcess::Kill() {
    if (impl_->pid > 0 && !impl_->waited) {
        kill(impl_->pid, SIGKILL);
        impl_->killed = true;
    }
}

int ChildProcess::Wait() {
    if (impl_->pid <= 0) return -1;
    if (!impl_->waited) {
        int status = 0;
        while (waitpid(impl_->pid, &status, 0) < 0 && errno == EINTR) {
        }
        impl_->waited = true;
        // A program ended by a signal has no exit status, so WIFEXITED fails and the result is -1.
        impl_->exitCode = !impl_->killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return impl_->exitCode;
}

}  // namespace velt::test
