#include <fcntl.h>
#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigset_t is POSIX, <csignal> need not declare it
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "platform/ProgramSearch.h"
#include "platform/RunProgram.h"

namespace velt {
namespace {

// Owns the spawn file actions and attributes so that every return path releases them.
struct Spawn {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attr{};
    bool ok = false;

    Spawn(int outFd, bool ownGroup) {
        if (posix_spawn_file_actions_init(&actions) != 0) return;
        if (posix_spawnattr_init(&attr) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return;
        }
        // stdin empty, stdout and stderr into the pipe, nothing else of ours inherited.
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        ok = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
             posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO) == 0 &&
             posix_spawn_file_actions_adddup2(&actions, outFd, STDERR_FILENO) == 0 &&
             posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
             // Signals this program ignores or blocks (SIGPIPE, SIGINT while it stops cleanly) are
             // the child's own again.
             posix_spawnattr_setsigdefault(&attr, &all) == 0 &&
             posix_spawnattr_setsigmask(&attr, &none) == 0 &&
             // A program with a time limit leads a process group of its own, so that the limit ends
             // what it started too.
             (!ownGroup || posix_spawnattr_setpgroup(&attr, 0) == 0) &&
             posix_spawnattr_setflags(&attr,
                                      static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                                         (ownGroup ? POSIX_SPAWN_SETPGROUP : 0))) == 0;
    }
    ~Spawn() {
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    Spawn(const Spawn&) = delete;
    Spawn& operator=(const Spawn&) = delete;
};

// This process's environment with the given variables set: "NAME=VALUE" texts.
std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& set) {
    std::vector<std::string> all;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (std::none_of(set.begin(), set.end(), [&](const auto& v) { return v.first == name; }))
            all.push_back(entry);
    }
    for (const auto& [name, value] : set) {
        std::string entry = name;
        entry += '=';
        entry += value;
        all.push_back(std::move(entry));
    }
    return all;
}

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (const auto& t : texts) pointers.push_back(const_cast<char*>(t.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ErrorText RunProgram(const std::vector<std::string>& args, ProgramOutcome& outcome,
                     const ProgramOptions& options) {
    outcome = {};
    if (args.empty()) return "no program to start";
    const std::string failed = "cannot start '" + args[0] + "': ";
    // A bare name is looked up in PATH's full folders only, never in the current folder.
    std::string program = args[0];
    if (program.find('/') == std::string::npos) {
        const auto found = FindProgramOnPath(program);
        if (!found) return failed + std::generic_category().message(ENOENT);
        program = *found;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return failed + std::generic_category().message(errno);
    std::vector<char*> argv = Pointers(args);
    const std::vector<std::string> environment = EnvironmentWith(options.Environment);
    std::vector<char*> envp = Pointers(environment);
    const bool limited = options.TimeLimitMs > 0;
    pid_t pid = -1;
    int rc = EINVAL;
    {
        Spawn spawn(fds[1], limited);
        if (spawn.ok)
            rc = posix_spawn(&pid, program.c_str(), &spawn.actions, &spawn.attr, argv.data(), envp.data());
    }
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return failed + std::generic_category().message(rc);
    }
    // With a limit the program's end is watched beside its output: a program that closes its output
    // (or sends it elsewhere) and runs on is ended at the limit too.
    const int ended = limited ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1;
    if (limited && ended < 0) {
        const int error = errno;
        kill(-pid, SIGKILL);
        close(fds[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return failed + std::generic_category().message(error);
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): only what each read wrote is appended
    std::array<char, 4096> buffer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.TimeLimitMs);
    bool reading = true;
    bool running = limited;
    int waitError = 0;
    while (reading || running) {
        if (limited) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                // The whole group: a script's own children would otherwise keep running, and keep the
                // output open.
                kill(-pid, SIGKILL);
                outcome.TimedOut = true;
                break;
            }
            std::array<pollfd, 2> ready{
                {{reading ? fds[0] : -1, POLLIN, 0}, {running ? ended : -1, POLLIN, 0}}};
            if (poll(ready.data(), ready.size(), static_cast<int>(left.count())) < 0) {
                if (errno == EINTR) continue;
                // Without the wait the limit cannot be kept.
                waitError = errno;
                kill(-pid, SIGKILL);
                break;
            }
            if (ready[1].revents != 0) running = false;
            if (ready[0].revents == 0) continue;
        }
        const ssize_t n = read(fds[0], buffer.data(), buffer.size());
        if (n > 0) {
            outcome.Output.append(buffer.data(), static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            reading = false;
        }
    }
    close(fds[0]);
    if (ended >= 0) close(ended);
    if (limited) {
        // What it started and left running ends with it. The program is not reaped before, so that its
        // group's number cannot have passed to another process yet.
        siginfo_t info{};
        while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
        kill(-pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return failed + std::generic_category().message(errno);
    }
    if (waitError != 0)
        return "cannot wait for '" + args[0] + "': " + std::generic_category().message(waitError);
    outcome.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return std::nullopt;
}

}  // namespace velt
