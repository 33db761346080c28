#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigset_t is POSIX, <csignal> need not declare it
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/ProgramSearch.h"
#include "platform/RunProgram.h"

namespace velt {
namespace {

// Owns the spawn file actions and attributes so that every return path releases them.
struct Spawn {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attr{};
    bool ok = false;

    explicit Spawn(int outFd) {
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
             posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
    }
    ~Spawn() {
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    Spawn(const Spawn&) = delete;
    Spawn& operator=(const Spawn&) = delete;
};

}  // namespace

ErrorText RunProgram(const std::vector<std::string>& args, ProgramOutcome& outcome) {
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
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = EINVAL;
    {
        Spawn spawn(fds[1]);
        if (spawn.ok)
            rc = posix_spawn(&pid, program.c_str(), &spawn.actions, &spawn.attr, argv.data(), environ);
    }
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return failed + std::generic_category().message(rc);
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): only what each read wrote is appended
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t n = read(fds[0], buffer.data(), buffer.size());
        if (n > 0) {
            outcome.Output.append(buffer.data(), static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return failed + std::generic_category().message(errno);
    }
    outcome.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return std::nullopt;
}

}  // namespace velt
