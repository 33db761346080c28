#include "platform/DetachedProcess.h"

#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigset_t is POSIX, <csignal> need not declare it
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <cerrno>
#include <filesystem>
#include <future>
#include <system_error>
#include <thread>

namespace velt {
namespace {

// Owns the spawn attributes and file actions so that every return path releases them.
struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attr{};
    bool ok = false;

    explicit SpawnSetup(const std::string& workDir) {
        if (posix_spawn_file_actions_init(&actions) != 0) return;
        if (posix_spawnattr_init(&attr) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return;
        }
        ok = true;
        // The child starts in workDir and keeps none of our descriptors but the standard three.
        if (posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str()) != 0 ||
            posix_spawn_file_actions_addclosefrom_np(&actions, 3) != 0)
            ok = false;
        // Signals we ignore or block (a socket program ignores SIGPIPE) must not reach the child so.
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        if (posix_spawnattr_setsigdefault(&attr, &all) != 0 ||
            posix_spawnattr_setsigmask(&attr, &none) != 0 ||
            posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) != 0)
            ok = false;
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Waits for exactly the child whose id arrives through pid, so a handler for SIGCHLD is not needed and
// other children are left to whoever started them. The thread is started before the child: at a
// thread limit its start throws, and the start of the program then fails without leaving a child
// that nobody would reap. Returns false when the thread could not be started.
bool StartReaper(std::future<pid_t> pid) {
    try {
        std::thread([pid = std::move(pid)]() mutable {
            pid_t child = -1;
            try {
                child = pid.get();
            } catch (const std::future_error&) {
                return;  // the start was given up before a child existed
            }
            if (child <= 0) return;
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

}  // namespace

std::optional<ProcessId> StartDetached(const std::string& path, const std::vector<std::string>& args,
                                       const std::string& workDir) {
    if (path.empty() || args.empty()) return std::nullopt;
    // The child changes to workDir before it starts the program, so a relative path is fixed here.
    std::error_code ec;
    const std::string fullPath = std::filesystem::absolute(path, ec).string();
    if (ec) return std::nullopt;
    SpawnSetup setup(workDir);
    if (!setup.ok) return std::nullopt;

    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::promise<pid_t> reaped;
    if (!StartReaper(reaped.get_future())) return std::nullopt;
    pid_t pid = 0;
    if (posix_spawn(&pid, fullPath.c_str(), &setup.actions, &setup.attr, argv.data(), environ) != 0) pid = -1;
    reaped.set_value(pid);
    if (pid <= 0) return std::nullopt;
    return static_cast<ProcessId>(pid);
}

}  // namespace velt
